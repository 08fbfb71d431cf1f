/*
 * Feeds byte strings from memory to FieldReader and compares the values it yields before its first
 * failure, which fixes the rules for line ends, commas, blanks, quotes and the end of input. Two
 * further tests cover ReadSevenValues, which gives seven values or nothing and leaves the stream
 * just after the seventh.
 */
#include "settings/field_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> values;  // everything read before the first failure
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> ReadAll(const std::string& bytes) {
  std::istringstream in(bytes);
  settings::FieldReader reader(in);
  std::vector<std::string> values;
  // The loop tests whether a value is present, not whether it has text, so an empty value is
  // collected and reading goes on.
  while (auto value = reader.ReadValue()) {
    values.push_back(*value);
    // The limit lies far above the longest case, four values, so a reader that never ends gives a
    // failed comparison instead of a hanging test.
    if (values.size() > 20) break;  // a reader that never fails at the end stops here
  }
  return values;
}

class FieldReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(FieldReaderTest, ReadsValuesUntilEndOfFile) {
  EXPECT_EQ(ReadAll(GetParam().bytes), GetParam().values);
}

// An empty line counts as an empty value, but nothing after a last comma does not: "\r\n\r\nx\r\n"
// gives "", "" and "x", while "a," gives just "a". The binary case passes its length of 5 because
// a string built from the bare literal would stop at the leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReaderTest,
    ::testing::Values(ReaderCase{"CrLfLines", "FALSE\r\n640\r\n", {"FALSE", "640"}},
                      ReaderCase{"EmptyFileFails", "", {}},
                      ReaderCase{"OnlyBlanksFail", "  \t ", {}},
                      ReaderCase{"BlanksAfterLastLineEndFail", "a\r\n   ", {"a"}},
                      ReaderCase{"LastValueWithoutLineEndIsAccepted", "a\r\n18", {"a", "18"}},
                      ReaderCase{"LeadingBlanksSkipped", "   TRUE\r\n\tx\r\n", {"TRUE", "x"}},
                      ReaderCase{"TrailingBlanksDropped", "TRUE  \r\n640 \t\r\n", {"TRUE", "640"}},
                      ReaderCase{"InnerBlanksKept", "1 0 2 4\r\n", {"1 0 2 4"}},
                      ReaderCase{"CommasSplitALine", "a,b, c\r\nd", {"a", "b", "c", "d"}},
                      ReaderCase{"CommaBeforeEndOfFileFailsNext", "a,", {"a"}},
                      ReaderCase{"EmptyLinesAreEmptyValues", "\r\n\r\nx\r\n", {"", "", "x"}},
                      ReaderCase{
                          "QuotedValueKeepsCommaAndBlanks", "\" a,b \"\r\nc", {" a,b ", "c"}},
                      ReaderCase{"TextAfterClosingQuoteSkipped", "\"q\"junk,x\r\n", {"q", "x"}},
                      ReaderCase{"QuotedValueSpansLines", "\"a\r\nb\"\r\nc", {"a\r\nb", "c"}},
                      ReaderCase{"UnclosedQuoteRunsToEnd", "\"open\r\nrest", {"open\r\nrest"}},
                      ReaderCase{"QuoteInsideValueIsText", "ab\"c\r\n", {"ab\"c"}},
                      ReaderCase{"LoneLfAndCrEndLines", "x\ny\rz\r\n", {"x", "y", "z"}},
                      ReaderCase{"BinaryBytesAreText",
                                 std::string("\0\xff\x01\r\n", 5),
                                 {std::string("\0\xff\x01", 3)}}),
    [](const auto& info) { return info.param.name; });

TEST(ReadSevenValues, TakesSevenAndLeavesTheRestUnread) {
  std::istringstream in("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\neighth\r\n");
  const auto values = settings::ReadSevenValues(in);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(*values, (settings::SevenValues{"1", "2", "3", "4", "5", "6", "7"}));
  std::string rest;
  std::getline(in, rest);
  // getline stops at the line feed and keeps the carriage return. Had the seventh read left any
  // part of its own line end behind, that would come first here.
  EXPECT_EQ(rest, "eighth\r");
}

TEST(ReadSevenValues, FailsOnSixLines) {
  std::istringstream in("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  // The line end after the sixth value closes it and does not open an empty seventh.
  EXPECT_FALSE(settings::ReadSevenValues(in).has_value());
}

}  // namespace
