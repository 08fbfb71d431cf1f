#pragma once

#include <string>

#include "platform/dialogs.h"

namespace platform {

// Dialogs that show nothing and remember nothing: a message box returns at once, the input box
// answers as Cancel does (empty).
class SilentDialogs : public Dialogs {
 public:
  void MessageBox(const std::string&, const std::string&, MessageIcon) override {}
  std::string InputBox(const std::string&, const std::string&) override { return {}; }
};

}  // namespace platform
