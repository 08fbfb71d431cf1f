/*
 * Shows the game's messages and questions through the page's own JavaScript functions. Each is
 * awaited, so the C++ call returns only once the page has answered. An answer comes back as a
 * malloc block, which is copied into a string and freed here.
 */
#include "platform/web/web_dialogs.h"

#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace platform {
namespace {

// JavaScript of the page: not C++ to format.
// clang-format off
EM_ASYNC_JS(void, ShowMessage, (const char* text, const char* title, int icon),
            { await pondixPage.messageBox(UTF8ToString(text), UTF8ToString(title), icon); });

// The text entered, in memory the caller frees; null when the box was cancelled.
EM_ASYNC_JS(char*, AskText, (const char* prompt, const char* title), {
  const answer = await pondixPage.inputBox(UTF8ToString(prompt), UTF8ToString(title));
  // clang-format on
  if (answer == null) return 0;
  const size = lengthBytesUTF8(answer) + 1;
  const memory = _malloc(size);
  stringToUTF8(answer, memory, size);
  return memory;
});

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Exclamation:
      return "exclamation";
    case MessageIcon::Critical:
      return "critical";
    case MessageIcon::NoIcon:
      break;
  }
  // Reached by NoIcon and by a value outside the enumeration.
  return "message";
}

}  // namespace

void WebDialogs::MessageBox(const std::string& text, const std::string& title, MessageIcon icon) {
  // Logged and flushed before the box opens, so the text is already out while the game waits.
  std::clog << title << " (" << IconName(icon) << "): " << text << std::endl;
  ShowMessage(text.c_str(), title.c_str(), static_cast<int>(icon));
}

std::string WebDialogs::InputBox(const std::string& prompt, const std::string& title) {
  // Frees the block even if building the string throws. A cancelled box becomes an empty string,
  // which callers cannot tell from an empty answer.
  const std::unique_ptr<char, decltype(&std::free)> answer(AskText(prompt.c_str(), title.c_str()),
                                                           &std::free);
  return answer ? std::string(answer.get()) : std::string();
}

}  // namespace platform
