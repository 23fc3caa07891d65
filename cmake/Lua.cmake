# qel_lua: Lua 5.1 with 32-bit integer numbers, compiled as C++, and the rex_pcre module.
#
# Lua's source is copied into the build directory with its luaconf.h under another name, so that
# lua/luaconf.h can include that file and then override it. Only the string hash has no such hook.

set(QEL_LUA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/.deps/lua5.1 CACHE PATH "The source of Lua 5.1.5")
if(NOT EXISTS ${QEL_LUA_SOURCE_DIR}/src/lua.h)
  message(FATAL_ERROR
    "No Lua source in ${QEL_LUA_SOURCE_DIR}: run tools/setup.sh, or set QEL_LUA_SOURCE_DIR")
endif()
find_library(QEL_REX_ARCHIVE liblua5.1-rex-pcre2.a REQUIRED DOC "The PCRE2 binding for Lua 5.1")

block()
  set(ours ${CMAKE_CURRENT_LIST_DIR}/lua)
  set(copy ${PROJECT_BINARY_DIR}/lua)

  file(GLOB stock RELATIVE ${QEL_LUA_SOURCE_DIR}/src ${QEL_LUA_SOURCE_DIR}/src/l*.[ch])
  list(REMOVE_ITEM stock lua.c luac.c luaconf.h)
  foreach(file IN LISTS stock)
    if(NOT file STREQUAL lstring.c)
      configure_file(${QEL_LUA_SOURCE_DIR}/src/${file} ${copy}/${file} COPYONLY)
    endif()
  endforeach()

  # The loop over a string's bytes gives way to lua/string_hash.h.
  file(READ ${QEL_LUA_SOURCE_DIR}/src/lstring.c stock_strings)
  string(REGEX REPLACE "for \\(l1=l;[^{]*str\\[l1-1\\]\\)\\);" "h = qel::lua::hashString(str, l);"
    strings "${stock_strings}")
  if(strings STREQUAL stock_strings)
    message(FATAL_ERROR "${QEL_LUA_SOURCE_DIR} does not hash strings as Lua 5.1.5 does")
  endif()
  file(CONFIGURE OUTPUT ${copy}/lstring.c CONTENT "@strings@" @ONLY)

  configure_file(${QEL_LUA_SOURCE_DIR}/src/luaconf.h ${copy}/luaconf_stock.h COPYONLY)
  file(CONFIGURE OUTPUT ${copy}/lua5.1-deb-multiarch.h
    CONTENT "#define DEB_HOST_MULTIARCH \"${CMAKE_LIBRARY_ARCHITECTURE}\"\n")

  list(FILTER stock INCLUDE REGEX "\\.c$")
  list(TRANSFORM stock PREPEND ${copy}/)
  # Lua copies and compares empty strings through null pointers, with a length of zero.
  set_source_files_properties(${stock} PROPERTIES
    LANGUAGE CXX COMPILE_OPTIONS "-w;-fno-sanitize=nonnull-attribute")

  # The binding comes compiled for a Lua that counts in doubles, but passes one in a single call,
  # which is sent to an adapter in lua/rex_pcre.cpp.
  add_custom_command(OUTPUT ${copy}/rex_pcre2.o
    COMMAND ${CMAKE_LINKER} -r --whole-archive ${QEL_REX_ARCHIVE} -o ${copy}/rex_pcre2.o
    COMMAND ${CMAKE_OBJCOPY} --redefine-sym lua_pushnumber=qel_lua_pushdouble
      --keep-global-symbol luaopen_rex_pcre2 ${copy}/rex_pcre2.o
    DEPENDS ${QEL_REX_ARCHIVE}
    VERBATIM)

  add_library(qel_lua STATIC ${stock} ${copy}/rex_pcre2.o
    ${ours}/errors.cpp ${ours}/math_random.cpp ${ours}/rex_pcre.cpp ${ours}/string_hash.cpp)
  target_include_directories(qel_lua SYSTEM PUBLIC ${ours} ${copy})
  target_compile_definitions(qel_lua PRIVATE LUA_USE_POSIX LUA_USE_DLOPEN)
  target_compile_options(qel_lua PRIVATE -fwrapv)
  target_link_libraries(qel_lua PRIVATE PkgConfig::PCRE2 ${CMAKE_DL_LIBS} qel_warnings)
endblock()
