#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

struct ShownDialog {
  std::string kind;  // "MessageBox" or "InputBox"
  std::string text;  // message or prompt
  std::string title;
  MessageIcon icon = MessageIcon::NoIcon;
  bool operator==(const ShownDialog&) const = default;
};

// Dialogs that record what they show and give scripted answers to input boxes (an empty answer,
// as from Cancel, once the script is used up).
class RecordedDialogs : public Dialogs {
 public:
  void MessageBox(const std::string& text, const std::string& title, MessageIcon icon) override;
  std::string InputBox(const std::string& prompt, const std::string& title) override;

  void QueueAnswer(const std::string& answer) { answers_.push_back(answer); }
  // Called while a dialog is open, after it is recorded (e.g. to check the game's state then).
  void OnShow(std::function<void(const ShownDialog&)> hook) { hook_ = std::move(hook); }

  const std::vector<ShownDialog>& Shown() const { return shown_; }
  std::vector<std::string> Texts() const;

 private:
  std::deque<std::string> answers_;
  std::vector<ShownDialog> shown_;
  std::function<void(const ShownDialog&)> hook_;
};

}  // namespace platform
