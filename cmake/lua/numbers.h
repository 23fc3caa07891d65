// Arithmetic on Lua's numbers where C++ gives no result, or another one than scripts expect.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace qel::lua {

// Rounds towards zero and stops at the ends of the range. What is not a number gives 0.
inline int32_t truncated(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

// The processor traps on the smallest integer divided by -1; here it wraps, as its negation does.
inline int32_t divide(int32_t a, int32_t b) {
  return b == -1 ? static_cast<int32_t>(-int64_t{a}) : a / b;
}

// a - floor(a / b) * b, so the result has the sign of b.
inline int32_t modulo(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  const int32_t rest = a % b;
  return rest != 0 && (rest < 0) != (b < 0) ? rest + b : rest;
}

inline int32_t power(int32_t base, int32_t exponent) { return truncated(std::pow(base, exponent)); }

// strtol and strtoul as they are where a long has 32 bits.
inline int32_t readDecimal(const char* text, char** end) {
  return static_cast<int32_t>(
      std::clamp<long long>(std::strtoll(text, end, 10), INT32_MIN, INT32_MAX));
}

inline uint32_t readUnsigned(const char* text, char** end, int base) {
  const long long value = std::strtoll(text, end, base);
  const long long largest = UINT32_MAX;
  return static_cast<uint32_t>(value > largest || value < -largest ? largest : value);
}

}  // namespace qel::lua
