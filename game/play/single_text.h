#pragma once

#include <string>

namespace pondix {

// A single-precision number as the game writes it in the window caption: at most 7 significant
// digits, no trailing zeros, no leading blank, a minus sign for negative values ("21.6", "-33.4",
// "0", "1.234568E+07").
std::string SingleText(float value);

}  // namespace pondix
