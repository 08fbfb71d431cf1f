#pragma once

#include <string>

namespace pondix {

// The decimal separator of the user's numeric conventions (LC_ALL, LC_NUMERIC or LANG of the
// environment), for the numbers the game shows in its caption: "." in the C locale and when the
// named locale is not installed. The process's own numeric locale stays "C", so every number the
// programs read or write in their files keeps the point.
std::string UserDecimalSeparator();

}  // namespace pondix
