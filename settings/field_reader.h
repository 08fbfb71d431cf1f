#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>

namespace settings {

// Reads the values of a settings file one after another. A value starts after any blanks; a value
// starting with a double quote runs to the next double quote (quotes dropped); any other value runs
// to the next comma or line end (CR LF, CR or LF) and loses its trailing blanks. The comma or line
// end after a value is consumed.
class FieldReader {
 public:
  explicit FieldReader(std::istream& in) : in_(in) {}

  // The next value, or nothing when the file ends (or cannot be read) where a value should begin.
  // A last value that runs into the end of the file without a line end is accepted.
  std::optional<std::string> ReadValue();

 private:
  std::istream& in_;
};

using SevenValues = std::array<std::string, 7>;

// The first seven values of the stream, or nothing when it holds fewer. Anything after the
// seventh value is not read.
std::optional<SevenValues> ReadSevenValues(std::istream& in);

}  // namespace settings
