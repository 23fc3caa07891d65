// Lua's own configuration, and then what differs here.
//
// Each of Lua's source files defines its own name (lvm_c, loslib_c) before it includes this one,
// which is how an override reaches a single file.
#pragma once

#include <cstdint>

#include "luaconf_stock.h"

// Compiled as C++, yet called from the regular-expression binding, which is C.
#undef LUA_API
#define LUA_API extern "C"

// A new state's libraries bring hundreds of strings, which would otherwise be rehashed many times.
#define MINSTRTABSIZE 512

#undef LUA_NUMBER_DOUBLE
#undef LUA_NUMBER
#undef LUAI_UACNUMBER
#undef LUA_NUMBER_SCAN
#undef LUA_NUMBER_FMT
#undef LUA_INTFRMLEN
#undef LUA_INTFRM_T
#define LUA_NUMBER std::int32_t
#define LUAI_UACNUMBER int
#define LUA_NUMBER_SCAN "%d"
#define LUA_NUMBER_FMT "%d"
#define LUA_INTFRMLEN ""
#define LUA_INTFRM_T int

#if defined(LUA_CORE) || defined(LUA_LIB)
#include "errors.h"
#include "numbers.h"
#include "string_hash.h"

#undef lua_str2number
#undef luai_nummod
#undef luai_numpow
#define lua_str2number(text, end) qel::lua::readDecimal(text, end)
#define luai_nummod(a, b) qel::lua::modulo(a, b)
#define luai_numpow(a, b) qel::lua::power(a, b)

#undef LUAI_TRY
#define LUAI_TRY(L, jump, body)                                                   \
  try {                                                                           \
    body                                                                          \
  } catch (...) {                                                                 \
    if ((jump)->status == 0) (jump)->status = qel::lua::adoptForeignException(L); \
  }
#endif

#undef luai_numdiv
#if defined(lvm_c)
// The interpreter's loop holds its position in a local `pc`, which hides this one. Division
// outside that loop finds the position already saved.
constexpr const std::uint32_t* pc = nullptr;
#define luai_numdiv(a, b) ((b) == 0 ? qel::lua::raiseDivisionByZero(L, pc) : qel::lua::divide(a, b))
#elif defined(lcode_c)
// The compiler never folds a division by zero.
#define luai_numdiv(a, b) qel::lua::divide(a, b)
#endif

#if defined(lobject_c) || defined(lbaselib_c)
#define strtoul qel::lua::readUnsigned
#endif

#if defined(lmathlib_c) || defined(loslib_c)
// These libraries compute in doubles.
#define lua_pushnumber(L, value) lua_pushnumber(L, qel::lua::truncated(value))
#endif

#if defined(lmathlib_c)
// Wrapped in math_random.cpp.
#define luaopen_math luaopen_stock_math
#endif

#if defined(liolib_c)
// When memory runs out while the library is opened, a standard stream is left looking like a file
// of the state's own, and the collector would close it under the host.
#define fclose(file) ((file) == stdin || (file) == stdout ? 0 : fclose(file))
#endif

#if defined(loslib_c)
#include <ctime>

// The C library's own calendar buffer is shared by all threads.
static thread_local std::tm calendar;
#define gmtime(time) gmtime_r(time, &calendar)
#define localtime(time) localtime_r(time, &calendar)

// os.clock narrows the ticks before it divides them, which would wrap after 36 minutes.
constexpr std::clock_t kTicksPerSecond = CLOCKS_PER_SEC;
#undef CLOCKS_PER_SEC
#define CLOCKS_PER_SEC 1
#define clock() (clock() / kTicksPerSecond)
#endif
