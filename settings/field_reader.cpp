/*
 * Splits a stream into values by looking one character ahead. Commas and line ends separate alike,
 * so "640 ,480" and two lines give the same two values.
 */
#include "settings/field_reader.h"

namespace settings {
namespace {

using Traits = std::istream::traits_type;

bool IsBlank(Traits::int_type c) {
  return c == ' ' || c == '\t';
}

// Consumes the rest of the value's field up to and including the next comma or line end.
void SkipPastSeparator(std::istream& in) {
  for (auto c = in.get(); c != Traits::eof(); c = in.get()) {
    if (c == ',' || c == '\n') return;
    if (c == '\r') {
      // CR LF must count as one end, or the LF would yield an extra empty value.
      if (in.peek() == '\n') in.get();
      return;
    }
  }
}

}  // namespace

std::optional<std::string> FieldReader::ReadValue() {
  auto c = in_.peek();
  while (IsBlank(c)) {
    in_.get();
    c = in_.peek();
  }
  // Only an end before the value begins means nothing is left; an empty line still gives an empty
  // value.
  if (c == Traits::eof()) return std::nullopt;

  std::string value;
  if (c == '"') {
    in_.get();
    for (c = in_.get(); c != Traits::eof() && c != '"'; c = in_.get()) {
      value.push_back(Traits::to_char_type(c));
    }
    // Text between the closing quote and the separator is dropped: "a,b" x,c gives a,b and then c.
    if (c == '"') SkipPastSeparator(in_);
    return value;
  }

  for (c = in_.get(); c != Traits::eof(); c = in_.get()) {
    if (c == ',' || c == '\n') break;
    if (c == '\r') {
      if (in_.peek() == '\n') in_.get();
      break;
    }
    value.push_back(Traits::to_char_type(c));
  }
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  return value;
}

std::optional<SevenValues> ReadSevenValues(std::istream& in) {
  FieldReader reader(in);
  SevenValues values;
  for (auto& value : values) {
    auto next = reader.ReadValue();
    if (!next) return std::nullopt;
    value = std::move(*next);
  }
  return values;
}

}  // namespace settings
