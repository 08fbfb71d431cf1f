#pragma once

#include <string>
#include <string_view>

namespace pondix {

// A single-precision number as the game writes it in the window caption: at most 7 significant
// digits, no trailing zeros, no leading blank, a minus sign for negative values, `separator`
// between the whole and the fractional digits ("21.6", "-33.4", "0", "1.234568E+07"; "21,6"
// with ","). The process's locale plays no part.
std::string SingleText(float value, std::string_view separator = ".");

}  // namespace pondix
