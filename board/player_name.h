#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace board {

// A player's name as the board keeps it, or the sentence that says why it is refused.
struct NameRefusal {
  std::string words;
};

// Checks a name sent as UTF-8: 1 to 24 characters of printable Unicode (no control, format,
// private-use, unassigned or surrogate characters, no line or paragraph separators). A name not
// in NFC is put into NFC first, so a name looks and compares the same however it was typed; the
// length counts code points of the NFC form.
std::variant<std::string, NameRefusal> CheckName(std::string_view utf8);

}  // namespace board
