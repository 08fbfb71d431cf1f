#pragma once

#include <string>
#include <string_view>

namespace platform {

// FLTK reads "@" in a label as the start of a symbol name; doubling it shows the character itself.
std::string PlainLabelText(std::string_view text);

}  // namespace platform
