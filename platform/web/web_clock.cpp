#include "platform/web/web_clock.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Resolves after `milliseconds` (at once for 0 or less); waits for the page to be shown first.
// JavaScript of the page: not C++ to format.
// clang-format off
EM_ASYNC_JS(void, WebNap, (int milliseconds), { await pondixPage.nap(milliseconds); });
// clang-format on

}  // namespace

int32_t WebClock::TickCount() {
  // Whole milliseconds, wrapping as the 32-bit tick count does.
  const auto whole = static_cast<std::uint64_t>(std::floor(emscripten_get_now()));
  return static_cast<int32_t>(static_cast<std::uint32_t>(whole));
}

void WebClock::Nap(int32_t milliseconds) {
  WebNap(milliseconds);
}

}  // namespace platform
