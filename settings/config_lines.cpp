/*
 * Converts between the settings file and seven texts that are kept as written, with no check of
 * their meaning. Reading goes through ReadSevenValues; writing builds the whole file in memory and
 * hands it to ReplaceFile in one piece. The quoting here must match what FieldReader accepts.
 */
#include "settings/config_lines.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "settings/errors.h"
#include "settings/field_reader.h"
#include "settings/replace_file.h"

namespace settings {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The reader drops surrounding blanks and stops at commas and line ends, and takes a leading quote
// as the start of a quoted value: such texts only survive in quotes.
bool NeedsQuotes(const std::string& text) {
  // An empty text is written as a bare line end, which reads back as an empty value; returning
  // here also keeps front() and back() off an empty string.
  if (text.empty()) return false;
  return text.find_first_of(",\r\n") != std::string::npos || IsBlank(text.front()) ||
         IsBlank(text.back()) || text.front() == '"';
}

void AppendLine(std::string& out, const std::string& text) {
  if (NeedsQuotes(text)) {
    out += '"';
    out += text;
    out += '"';
  } else {
    out += text;
  }
  out += "\r\n";
}

}  // namespace

ConfigLines ReadConfigLines(const std::filesystem::path& file) {
  std::string name = "cannot read settings file '";
  name += file.string();
  name += "': ";
  std::error_code status_error;
  // Checked first because opening a folder can succeed on POSIX systems and fail only on reading,
  // which would be reported as too few values.
  if (std::filesystem::is_directory(file, status_error)) throw ReadError(name + "it is a folder");

  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReadError(name + std::generic_category().message(errno));
  const auto values = ReadSevenValues(in);
  if (!values) throw ReadError(name + "it holds fewer than seven values");

  const SevenValues& v = *values;
  return ConfigLines{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

void WriteConfigLines(const ConfigLines& lines, const std::filesystem::path& file) {
  std::string bytes;
  // This order must match the indexes in ReadConfigLines, as values are known by position alone.
  for (const std::string* text :
       {&lines.FullscreenLine, &lines.WidthLine, &lines.HeightLine, &lines.MusicLine,
        &lines.FilteringLine, &lines.FlatLine, &lines.FrameDelayLine}) {
    AppendLine(bytes, *text);
  }
  ReplaceFile(file, bytes);
}

}  // namespace settings
