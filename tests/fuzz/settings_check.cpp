/*
 * Runs one settings input through three stages: the field reader on text, the game's loader on a
 * file, and the settings program's reader and writer. The loader must either accept the file
 * untouched or replace it with the defaults. The stages share pondix.cfg in the folder, which must
 * hold nothing else when the loader stage starts, so each later stage cleans up after itself.
 */
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_files.h"
#include "settings/config_lines.h"
#include "settings/errors.h"
#include "settings/field_reader.h"
#include "settings/leading_number.h"
#include "settings/load_settings.h"

namespace fuzz {
namespace {

bool IsFlag(int16_t value) {
  return value == 0 || value == -1;
}

// Rounding never moves a number by more than a half, and only fails outside the type's range.
template <typename Int>
void CheckRounding(double value, const std::optional<Int>& rounded, const char* type) {
  if (rounded) {
    // Exactly a half is allowed, so 2.5 may become 2 or 3.
    Require(std::fabs(static_cast<double>(*rounded) - value) <= 0.5,
            std::string("rounding to ") + type + " moved the number by more than a half");
  } else {
    // The bounds are strict: a number at or beyond a limit may be refused, one between them may
    // not.
    Require(!(value > std::numeric_limits<Int>::min() && value < std::numeric_limits<Int>::max()),
            std::string("a number well inside the ") + type + " range was refused");
  }
}

void CheckFieldReader(const std::string& text) {
  std::istringstream in(text);
  const auto values = settings::ReadSevenValues(in);
  if (!values) return;
  for (const std::string& value : *values) {
    const double number = settings::LeadingNumber(value);
    // NaN is ruled out before rounding, because the comparisons in CheckRounding are false for it
    // and a refusal would pass unnoticed.
    Require(!std::isnan(number), "the leading number of '" + value + "' is not a number");
    CheckRounding(number, settings::RoundToLong(number), "Long");
    CheckRounding(number, settings::RoundToInteger(number), "Integer");
  }
}

void CheckGameLoader(const std::string& text, Bytes bytes, const std::filesystem::path& folder) {
  const auto file = folder / "pondix.cfg";
  WriteBytes(file, bytes);
  settings::Settings s;
  bool defaults_written = false;
  try {
    defaults_written = settings::LoadSettings(s, file);
  } catch (const settings::WriteError& error) {
    Require(false, std::string("the default file could not be written: ") + error.what());
  }
  Require(IsFlag(s.Fullscreen) && IsFlag(s.MusicOn) && IsFlag(s.Filtering) && IsFlag(s.FlatShading),
          "a flag holds neither -1 nor 0");
  // ListFolder ends each name with a space, hence the one in the expected text.
  Require(ListFolder(folder) == "pondix.cfg ",
          "the loader left other files: " + ListFolder(folder));

  const std::string after = ReadBytes(file);
  if (!defaults_written) {
    // An accepted file must stay the same byte for byte and must yield seven values when read
    // directly.
    Require(after == text, "the loader changed a file it accepted");
    std::istringstream in(text);
    Require(settings::ReadSevenValues(in).has_value(), "a file of fewer than seven values passed");
    return;
  }
  // When the loader reports that it wrote defaults, both the file and the settings in memory must
  // show them; values taken from the refused input must not linger.
  Require(after == settings::kDefaultFile, "the rewritten file is not the default file");
  Require(s.ScreenWidth == 640 && s.ScreenHeight == 480 && s.FrameDelay == 18 && s.MusicOn == -1 &&
              s.Filtering == -1,
          "the default path left non-default values");
}

// What the settings program reads it writes back so that it reads the same again.
void CheckConfigProgram(Bytes bytes, const std::filesystem::path& folder) {
  const auto file = folder / "pondix.cfg";
  // The input is written again because the loader stage may have replaced it with the default
  // file.
  WriteBytes(file, bytes);
  settings::ConfigLines lines;
  try {
    lines = settings::ReadConfigLines(file);
  } catch (const settings::ReadError& error) {
    Require(std::string(error.what()).find(file.string()) != std::string::npos,
            "the read error does not name the file");
    // A refusal that names the file is a valid outcome, and there are no lines to write back.
    return;
  }
  const auto copy = folder / "copy.cfg";
  settings::WriteConfigLines(lines, copy);
  const settings::ConfigLines again = settings::ReadConfigLines(copy);
  Require(again == lines, "lines written by the settings program read back differently");
  // RunCheck reuses one scratch folder, so a leftover copy would fail the folder listing on the
  // next input.
  std::filesystem::remove(copy);
}

}  // namespace

void CheckSettingsFile(Bytes bytes, const std::filesystem::path& folder) {
  // Built with an explicit length, so zero bytes in the input are kept.
  const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  CheckFieldReader(text);
  CheckGameLoader(text, bytes, folder);
  CheckConfigProgram(bytes, folder);
  std::filesystem::remove(folder / "pondix.cfg");
}

}  // namespace fuzz
