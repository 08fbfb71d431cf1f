/*
 * Logs each dialog, passes the record to the hook if one is set, and returns without waiting for a
 * user.
 */
#include "platform/doubles/recorded_dialogs.h"

namespace platform {

void RecordedDialogs::MessageBox(const std::string& text, const std::string& title,
                                 MessageIcon icon) {
  shown_.push_back(ShownDialog{"MessageBox", text, title, icon});
  if (hook_) hook_(shown_.back());
}

std::string RecordedDialogs::InputBox(const std::string& prompt, const std::string& title) {
  shown_.push_back(ShownDialog{"InputBox", prompt, title, MessageIcon::NoIcon});
  // The hook runs before the script is consulted, so it can still queue the answer to this very
  // box.
  if (hook_) hook_(shown_.back());
  if (answers_.empty()) return "";
  std::string answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> RecordedDialogs::Texts() const {
  std::vector<std::string> texts;
  for (const ShownDialog& dialog : shown_) texts.push_back(dialog.text);
  return texts;
}

}  // namespace platform
