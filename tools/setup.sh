#!/usr/bin/env bash
# Installs the Debian packages that are missing and fetches Lua's source into .deps/.
# Does nothing when all is there.
#
#   tools/setup.sh [test] [bench] [fuzz]     the library's needs, and those of the named tasks
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config binutils dpkg-dev libboost-dev libicu-dev libmd-dev
  libpcre2-dev lua-rex-pcre2-dev zlib1g-dev libgtest-dev libgmock-dev libhttp-parser-dev)
for task in "$@"; do
  case $task in
    test) packages+=(clang-format curl nginx-light) ;;
    bench) packages+=(libbenchmark-dev libhyperscan-dev libxml2-dev
      debian-reference-en debian-reference-ja debian-faq-ru wamerican) ;;
    fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "usage: $0 [test] [bench] [fuzz]" >&2 && exit 2 ;;
  esac
done

install_missing_packages() {
  local missing=() as_root=() package
  for package in "${packages[@]}"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}" >&2
  "${as_root[@]}" apt-get update -qq >&2 || echo "Some package lists could not be updated" >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Scripts count in 32-bit integers, which Debian's binary Lua does not, so it is built from
# Debian's source package. apt works on private lists: the system's configuration stays as it is.
fetch_lua_source() {
  [[ -f .deps/lua5.1/src/lua.h ]] && return 0
  echo "Fetching the source of Lua 5.1" >&2
  local apt=$PWD/.deps/apt file
  rm -rf "$apt" .deps/lua5.1
  mkdir -p "$apt"/{sources,lists/partial,cache,download}
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
    [[ -f $file ]] || continue
    sed -E 's/^deb[[:space:]]/deb-src /; s/^Types:.*/Types: deb-src/' "$file" \
      >"$apt/sources/${file##*/}"
  done
  local private=(-qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User="$(id -un)")
  # A repository without source packages fails to update; only the one that holds Lua matters.
  apt-get "${private[@]}" update >"$apt/log" 2>&1 || true
  if ! (cd "$apt/download" && apt-get "${private[@]}" source lua5.1) >>"$apt/log" 2>&1; then
    cat "$apt/log" >&2
    echo "Could not fetch the source package lua5.1; unpack Lua 5.1.5 into .deps/lua5.1" >&2
    return 1
  fi
  mv "$apt"/download/lua5.1-*/ .deps/lua5.1
  rm -rf "$apt"
}

install_missing_packages
fetch_lua_source
