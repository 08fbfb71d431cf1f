/*
 * Runs LoadSettings on real files in a fresh temporary folder and checks the settings it fills in,
 * its return value and what it leaves on disk. Each table row pairs a file with its expected
 * outcome, and the parameterised test writes that file, loads it and compares. An accepted file
 * gives false and keeps its bytes; the default path gives true and leaves the default bytes
 * behind. The remaining tests cover two runs in a row, writes that cannot succeed, and the
 * defaults obtained without a file.
 */
#include "settings/load_settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

#include "settings/errors.h"
#include "temp_folder.h"

namespace settings {
// Stands in the namespace of Settings so that GoogleTest finds it by argument-dependent lookup and
// prints a failed comparison field by field.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "{Fullscreen " << s.Fullscreen << ", " << s.ScreenWidth << "x" << s.ScreenHeight
      << ", MusicOn " << s.MusicOn << ", Filtering " << s.Filtering << ", FlatShading "
      << s.FlatShading << ", FrameDelay " << s.FrameDelay << "}";
}
}  // namespace settings

namespace {

using settings::Settings;

// The fourth line is FALSE although kDefaults has MusicOn at -1: the default path turns music on
// in memory but stores it as off.
const std::string kDefaultBytes = "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";

// What the default path leaves in settings that started at zero.
constexpr Settings kDefaults{0, 640, 480, -1, -1, 0, 18};

// Ends each value with CRLF, the last one too, so {"TRUE", "800"} becomes "TRUE\r\n800\r\n". A C
// string stops at its first zero byte, so rows holding zero bytes build a std::string with an
// explicit length instead.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string bytes;
  for (const char* line : lines) bytes += std::string(line) + "\r\n";
  return bytes;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file at all
  Settings expected;
  bool default_path;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadSettingsTest : public settings_test::TempFolder,
                         public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettingsTest, SetsTheSettingsAndRewritesOnlyOnTheDefaultPath) {
  const LoadCase& c = GetParam();
  if (c.file) Put(*c.file);
  // The default path leaves Fullscreen and FlatShading as they stand, so the zeros kDefaults
  // expects there are this fresh object's own.
  Settings s;

  const bool defaults_written = settings::LoadSettings(s, File());

  EXPECT_EQ(s, c.expected);
  EXPECT_EQ(defaults_written, c.default_path);
  if (c.default_path) {
    EXPECT_EQ(Bytes(), kDefaultBytes);
  } else {
    // A row without a file must have default_path set, or this would dereference an empty
    // optional.
    EXPECT_EQ(Bytes(), *c.file);
  }
  EXPECT_EQ(Names(), std::set<std::string>{"pondix.cfg"});
}

// 400 nines exceed even the range of a double, about 1.8e308, so this height tests overflow during
// conversion, not just a value above the limit.
const std::string kManyDigits(400, '9');

// Neighbouring rows mark the limits: width 2147483647 is taken and 2147483648 is not, delay 32767
// is taken and 40000 is not. Halves go to the even neighbour, 18.5 to 18 and 19.5 to 20. With six
// lines the TRUE flags are dropped, but with a bad seventh value Fullscreen and FlatShading stay
// -1 while the other fields take defaults. In the quoted row commas separate values too, so its
// first line supplies three of the seven.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsTest,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, kDefaults, true},
        LoadCase{"EmptyFile", "", kDefaults, true},
        LoadCase{"DefaultFileReadsMusicOff", kDefaultBytes, {0, 640, 480, 0, -1, 0, 18}, false},
        LoadCase{"AllTrue",
                 Lines({"TRUE", "1024", "768", "TRUE", "TRUE", "TRUE", "10"}),
                 {-1, 1024, 768, -1, -1, -1, 10},
                 false},
        LoadCase{"OnlyCapitalTrueCounts",
                 Lines({"true", "800", "600", "True", "TRUe", "yes", "20"}),
                 {0, 800, 600, 0, 0, 0, 20},
                 false},
        LoadCase{"TrailingBlanksAfterTrueStillCount",
                 Lines({"TRUE  ", "800", "600", "FALSE", "FALSE", "FALSE", "20"}),
                 {-1, 800, 600, 0, 0, 0, 20},
                 false},
        LoadCase{"SixLinesTakeDefaults", Lines({"TRUE", "800", "600", "TRUE", "TRUE", "TRUE"}),
                 kDefaults, true},
        LoadCase{"DelayOutOfRangeKeepsFlagsAlreadyRead",
                 Lines({"TRUE", "800", "600", "FALSE", "FALSE", "TRUE", "40000"}),
                 {-1, 640, 480, -1, -1, -1, 18},
                 true},
        LoadCase{"WidthAboveLongTakesDefaults",
                 Lines({"FALSE", "2147483648", "600", "FALSE", "FALSE", "FALSE", "20"}), kDefaults,
                 true},
        LoadCase{"HeightOfManyDigitsTakesDefaults",
                 Lines({"FALSE", "800", kManyDigits.c_str(), "FALSE", "FALSE", "FALSE", "20"}),
                 kDefaults, true},
        LoadCase{"LargestLongWidthIsTaken",
                 Lines({"FALSE", "2147483647", "600", "FALSE", "FALSE", "FALSE", "32767"}),
                 {0, 2147483647, 600, 0, 0, 0, 32767},
                 false},
        LoadCase{"DelayHalfRoundsDownToEven",
                 Lines({"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", "18.5"}),
                 {0, 640, 480, 0, -1, 0, 18},
                 false},
        LoadCase{"DelayHalfRoundsUpToEven",
                 Lines({"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", "19.5"}),
                 {0, 640, 480, 0, -1, 0, 20},
                 false},
        LoadCase{"DelayWithUnitTakesItsNumber",
                 Lines({"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", "25ms"}),
                 {0, 640, 480, 0, -1, 0, 25},
                 false},
        LoadCase{"TextsWithoutDigitsGiveZero",
                 Lines({"FALSE", "wide", "", "FALSE", "TRUE", "FALSE", "fast"}),
                 {0, 0, 0, 0, -1, 0, 0},
                 false},
        LoadCase{"BlanksInsideNumbersSkipped",
                 Lines({"FALSE", "1 024", "7 6 8", "FALSE", "TRUE", "FALSE", "1 8"}),
                 {0, 1024, 768, 0, -1, 0, 18},
                 false},
        LoadCase{"NegativeNumbersAreTaken",
                 Lines({"FALSE", "-640", "480", "FALSE", "TRUE", "FALSE", "-5"}),
                 {0, -640, 480, 0, -1, 0, -5},
                 false},
        LoadCase{"SeventhValueWithoutLineEndIsAccepted",
                 "TRUE\r\n800\r\n600\r\nFALSE\r\nTRUE\r\nFALSE\r\n30",
                 {-1, 800, 600, 0, -1, 0, 30},
                 false},
        LoadCase{"EighthLineIgnored",
                 Lines({"FALSE", "800", "600", "TRUE", "TRUE", "FALSE", "20", "999999999999"}),
                 {0, 800, 600, -1, -1, 0, 20},
                 false},
        LoadCase{"QuotesAndCommas",
                 "\"TRUE\",1024,\"768\"\r\nFALSE\r\n\"TRUE\"\r\nFALSE\r\n15\r\n",
                 {-1, 1024, 768, 0, -1, 0, 15},
                 false},
        LoadCase{"BinaryGarbageWithoutLineEndsTakesDefaults",
                 std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0\xff\xfe", 12), kDefaults, true},
        LoadCase{"BinaryGarbageOnSevenLinesGivesZeros",
                 std::string("\0\x01\r\n\xff\r\n\x80\r\n\0\r\n\x1b\r\n\xfe\r\n\x7f\r\n", 22),
                 {0, 0, 0, 0, 0, 0, 0},
                 false}),
    [](const auto& info) { return info.param.name; });

class LoadSettingsFileTest : public settings_test::TempFolder {};

// The first load finds no file, sets MusicOn to -1 and writes FALSE for it; the second load
// accepts that file and reads 0.
TEST_F(LoadSettingsFileTest, FirstRunPlaysMusicNextRunDoesNot) {
  Settings first;
  const bool first_wrote = settings::LoadSettings(first, File());
  Settings second;
  const bool second_wrote = settings::LoadSettings(second, File());

  EXPECT_EQ(first.MusicOn, -1);
  EXPECT_EQ(second.MusicOn, 0);
  EXPECT_TRUE(first_wrote);
  EXPECT_FALSE(second_wrote);
}

TEST_F(LoadSettingsFileTest, FolderInThePlaceOfTheFileIsAWriteErrorNamingBoth) {
  std::filesystem::create_directory(File());
  Settings s;

  try {
    (void)settings::LoadSettings(s, File());
    ADD_FAILURE() << "no WriteError";
  } catch (const settings::WriteError& e) {
    EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_EQ(Names(), std::set<std::string>{"pondix.cfg"});
}

TEST_F(LoadSettingsFileTest, MissingFolderIsAWriteError) {
  Settings s;
  EXPECT_THROW((void)settings::LoadSettings(s, folder_ / "gone" / "pondix.cfg"),
               settings::WriteError);
}

// The defaults a run without a settings file takes are what the default file reads as, and
// taking them touches no file.
TEST_F(LoadSettingsFileTest, DefaultFileSettingsAreTheDefaultFileAsRead) {
  Put(std::string(settings::kDefaultFile));
  Settings from_file;
  // Must be an accepted load: on the default path from_file would hold MusicOn -1 and the
  // comparison below would mean something else.
  ASSERT_FALSE(settings::LoadSettings(from_file, File()));

  EXPECT_EQ(settings::DefaultFileSettings(), from_file);
  EXPECT_EQ(settings::DefaultFileSettings(), (Settings{0, 640, 480, 0, -1, 0, 18}));
}

}  // namespace
