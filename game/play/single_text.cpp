#include "game/play/single_text.h"

#include <cstdio>

namespace pondix {

std::string SingleText(float value) {
  if (value == 0) {
    return "0";  // also for -0
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
  return text;
}

}  // namespace pondix
