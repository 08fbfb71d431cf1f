/*
 * Checks how the seven settings texts travel between a file and ConfigLines, in both directions.
 * The read cases pair file content with the expected texts or a ReadError; the write cases fix the
 * exact bytes and then read them back, so writer and reader must agree on line ends and quoting.
 * The fixtures build on TempFolder, whose helpers place the file and inspect what is left of it.
 * Values stay plain text throughout: "x" and "18.5" are accepted as they stand.
 */
#include "settings/config_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "settings/errors.h"
#include "temp_folder.h"

namespace settings {
// Must stay in the namespace of ConfigLines, because GoogleTest finds PrintTo by
// argument-dependent lookup. PrintToString puts quotes around each text, so empty texts and outer
// blanks show up in a failure message.
void PrintTo(const ConfigLines& l, std::ostream* os) {
  *os << "{" << ::testing::PrintToString(l.FullscreenLine) << ", "
      << ::testing::PrintToString(l.WidthLine) << ", " << ::testing::PrintToString(l.HeightLine)
      << ", " << ::testing::PrintToString(l.MusicLine) << ", "
      << ::testing::PrintToString(l.FilteringLine) << ", " << ::testing::PrintToString(l.FlatLine)
      << ", " << ::testing::PrintToString(l.FrameDelayLine) << "}";
}
}  // namespace settings

namespace {

using settings::ConfigLines;

struct ReadCase {
  const char* name;
  // An empty string means a file of zero bytes, which differs from no file; the cases below cover
  // both.
  std::optional<std::string> file;      // nothing: no file
  std::optional<ConfigLines> expected;  // nothing: ReadError
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadConfigLinesTest : public settings_test::TempFolder,
                            public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadConfigLinesTest, ReadsSevenTextsOrThrows) {
  const ReadCase& c = GetParam();
  if (c.file) Put(*c.file);
  if (c.expected) {
    EXPECT_EQ(settings::ReadConfigLines(File()), *c.expected);
  } else {
    EXPECT_THROW(settings::ReadConfigLines(File()), settings::ReadError);
  }
}

// In QuotesAndCommas the first line alone gives three values, TRUE, 800 and 6,00, and the four
// lines after it bring the count to seven. What counts is values, not lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConfigLinesTest,
    ::testing::Values(
        ReadCase{"DefaultFile", "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n",
                 ConfigLines{"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", "18"}},
        ReadCase{"TextsKeptAsWritten", "true\r\n1024\r\n600\r\nTrue\r\nTRUE\r\nx\r\n18.5\r\n",
                 ConfigLines{"true", "1024", "600", "True", "TRUE", "x", "18.5"}},
        ReadCase{"SeventhValueWithoutLineEndIsAccepted",
                 "TRUE\r\n700\r\n500\r\nFALSE\r\nTRUE\r\nFALSE\r\n25",
                 ConfigLines{"TRUE", "700", "500", "FALSE", "TRUE", "FALSE", "25"}},
        ReadCase{"QuotesAndCommas", "\"TRUE\",800,\"6,00\"\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n",
                 ConfigLines{"TRUE", "800", "6,00", "FALSE", "TRUE", "FALSE", "18"}},
        ReadCase{"SixLinesThrow", "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n",
                 std::nullopt},
        ReadCase{"EmptyFileThrows", "", std::nullopt},
        ReadCase{"NoFileThrows", std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

class ConfigFileTest : public settings_test::TempFolder {};

TEST_F(ConfigFileTest, FolderInThePlaceOfTheFileThrowsReadError) {
  // On Linux a folder can be opened for reading and fail only when read, so a check that the path
  // exists or opens would not be enough to raise the error.
  std::filesystem::create_directory(File());
  EXPECT_THROW(settings::ReadConfigLines(File()), settings::ReadError);
}

TEST_F(ConfigFileTest, SaveDropsAnEighthLine) {
  Put("TRUE\r\n800\r\n600\r\nTRUE\r\nFALSE\r\nTRUE\r\n20\r\neighth\r\n");
  // The read finishes before the write starts, as it is its argument, so one path can serve both.
  // The new content is shorter than the old and must replace it whole; otherwise the eighth line
  // would survive at the end.
  settings::WriteConfigLines(settings::ReadConfigLines(File()), File());
  EXPECT_EQ(Bytes(), "TRUE\r\n800\r\n600\r\nTRUE\r\nFALSE\r\nTRUE\r\n20\r\n");
}

struct WriteCase {
  const char* name;
  ConfigLines lines;
  std::string bytes;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class WriteConfigLinesTest : public settings_test::TempFolder,
                             public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteConfigLinesTest, WritesExactBytesThatReadBackTheSame) {
  const WriteCase& c = GetParam();
  settings::WriteConfigLines(c.lines, File());
  EXPECT_EQ(Bytes(), c.bytes);
  EXPECT_EQ(settings::ReadConfigLines(File()), c.lines);
  // A helper file left in the folder by the write would show up here as a second name.
  EXPECT_EQ(Names(), std::set<std::string>{"pondix.cfg"});
}

// Quotes appear just where reading would change the bare text: 6,40 would split in two at the
// comma, the blank before 480 would be skipped, and the line break in a\r\nb would end the value
// early. An empty text needs none, since an empty line reads back as an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteConfigLinesTest,
    ::testing::Values(
        WriteCase{"ChosenSize",
                  {"TRUE", "1024", "768", "FALSE", "TRUE", "FALSE", "18"},
                  "TRUE\r\n1024\r\n768\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n"},
        WriteCase{"TextsReadBackUnchanged",
                  {"FALSE", "700", "500", "TRUE", "FALSE", "TRUE", "25ms"},
                  "FALSE\r\n700\r\n500\r\nTRUE\r\nFALSE\r\nTRUE\r\n25ms\r\n"},
        WriteCase{"EmptyTextIsAnEmptyLine",
                  {"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", ""},
                  "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n\r\n"},
        WriteCase{"TextsThatWouldSplitOrLoseBlanksAreQuoted",
                  {"FALSE", "6,40", " 480", "a\r\nb", "TRUE ", "\t", "18"},
                  "FALSE\r\n\"6,40\"\r\n\" 480\"\r\n\"a\r\nb\"\r\n\"TRUE \"\r\n\"\t\"\r\n18\r\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
