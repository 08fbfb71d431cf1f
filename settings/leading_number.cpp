#include "settings/leading_number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace settings {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

double RoundHalfEven(double value) {
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

template <typename Int>
std::optional<Int> RoundTo(double value) {
  const double rounded = RoundHalfEven(value);
  // Written so that NaN and infinity fail too.
  if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(rounded);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  std::string number;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number.push_back('-');
    ++i;
  }
  bool any_digit = false;
  bool nonzero_whole_digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c)) continue;
    if (IsDigit(c)) {
      any_digit = true;
      nonzero_whole_digit = nonzero_whole_digit || (!point && c != '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.push_back(c);
  }
  if (!any_digit) return 0.0;

  double value = 0.0;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library reads no floating point with from_chars; the C library's
  // reader takes the same digits there (its locale is always "C").
  errno = 0;
  value = std::strtod(number.c_str(), nullptr);
  const bool out_of_range = errno == ERANGE;
#else
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  const bool out_of_range = error == std::errc::result_out_of_range;
#endif
  if (out_of_range) {
    // Only thousands of digits get here: too large for a double, or a fraction below its least.
    if (!nonzero_whole_digit) return 0.0;
    const double huge = std::numeric_limits<double>::infinity();
    return number.front() == '-' ? -huge : huge;
  }
  return value;
}

std::optional<int32_t> RoundToLong(double value) {
  return RoundTo<int32_t>(value);
}
std::optional<int16_t> RoundToInteger(double value) {
  return RoundTo<int16_t>(value);
}

}  // namespace settings
