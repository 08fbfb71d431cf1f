#include "game/play/single_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pondix {

std::string SingleText(float value, std::string_view separator) {
  if (value == 0) {
    return "0";  // also for -0
  }
  // The general format with 7 significant digits, as printf's %.7G writes it in the C locale.
  char digits[32];
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library writes no floating point with to_chars; its C library writes
  // the same text (its locale is always "C").
  const int length = std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(value));
  const char* end = digits + std::clamp(length, 0, static_cast<int>(sizeof digits) - 1);
#else
  const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                  std::chars_format::general, 7)
                        .ptr;
#endif
  std::string text;
  for (const char* c = digits; c != end; ++c) {
    if (*c == '.') {
      text += separator;
    } else {
      text += *c == 'e' ? 'E' : *c;
    }
  }
  return text;
}

}  // namespace pondix
