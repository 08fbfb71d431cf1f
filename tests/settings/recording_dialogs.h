#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace settings_test {

// Records every message box instead of showing it; the settings code never asks for input.
class RecordingDialogs : public platform::Dialogs {
 public:
  struct Message {
    std::string text;
    std::string title;
    platform::MessageIcon icon;
  };

  void MessageBox(const std::string& text, const std::string& title,
                  platform::MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }

  std::string InputBox(const std::string& prompt, const std::string&) override {
    ADD_FAILURE() << "unexpected input box: " << prompt;
    return {};
  }

  std::vector<Message> messages;
};

}  // namespace settings_test
