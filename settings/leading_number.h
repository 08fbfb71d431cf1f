#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace settings {

// The decimal number a text starts with: an optional sign, digits and an optional fraction, with
// blanks anywhere inside skipped ("1 8.5" is 18.5, "25ms" is 25). A text that does not start with
// a number gives 0. Too many digits for a double give infinity.
double LeadingNumber(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour; nothing when the result does not
// fit.
std::optional<int32_t> RoundToLong(double value);
std::optional<int16_t> RoundToInteger(double value);

}  // namespace settings
