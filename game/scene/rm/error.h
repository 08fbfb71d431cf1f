#pragma once

#include <stdexcept>

namespace rm {

// Every failure of the scene layer: a missing, unreadable or malformed file, a bad argument, a GL
// context or shader failure. The message names the file or the operation and the cause.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rm
