#pragma once

#include <stdexcept>

namespace settings {

// The settings file could not be opened or held fewer than seven values.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings file could not be written; the message names the file and the system's reason.
// A file that existed before is left as it was.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace settings
