#include "game/play/single_text.h"

#include <charconv>

namespace pondix {

std::string SingleText(float value, std::string_view separator) {
  if (value == 0) {
    return "0";  // also for -0
  }
  // The general format with 7 significant digits, as printf's %.7G writes it in the C locale.
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                     std::chars_format::general, 7);
  std::string text;
  for (const char* c = digits; c != written.ptr; ++c) {
    if (*c == '.') {
      text += separator;
    } else {
      text += *c == 'e' ? 'E' : *c;
    }
  }
  return text;
}

}  // namespace pondix
