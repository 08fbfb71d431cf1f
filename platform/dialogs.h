#pragma once

#include <string>

namespace platform {

enum class MessageIcon { NoIcon, Information, Exclamation, Critical };

// Modal dialogs of a program: a message box with one "OK" button and an input box with OK and
// Cancel. Both block until closed.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual void MessageBox(const std::string& text, const std::string& title, MessageIcon icon) = 0;

  // Returns the text entered, or an empty string when the box was cancelled.
  virtual std::string InputBox(const std::string& prompt, const std::string& title) = 0;
};

}  // namespace platform
