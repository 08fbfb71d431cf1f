/*
 * Copies the text and writes each "@" twice: "a@b" becomes "a@@b".
 */
#include "platform/dialogs/label_text.h"

namespace platform {

std::string PlainLabelText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

}  // namespace platform
