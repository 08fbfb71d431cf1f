#pragma once

#include "platform/dialogs.h"

namespace platform {

// Message boxes and the input box as dialogs the page draws over the canvas. Each waits for its
// answer while the browser goes on drawing the page; the game waits with it. The text of each
// message box also goes to the browser's console.
class WebDialogs : public Dialogs {
 public:
  void MessageBox(const std::string& text, const std::string& title, MessageIcon icon) override;
  std::string InputBox(const std::string& prompt, const std::string& title) override;
};

}  // namespace platform
