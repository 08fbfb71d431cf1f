#pragma once

#include "platform/platform.h"

namespace platform {

// The browser's clock: milliseconds of the page's monotonic clock. A nap gives the browser its
// turn (drawing, input, sound), so the game's loops may wait as on the desktop; while the page is
// hidden a nap lasts until it is shown again, so a hidden game stands still.
class WebClock : public Clock {
 public:
  int32_t TickCount() override;
  void Nap(int32_t milliseconds) override;
};

}  // namespace platform
