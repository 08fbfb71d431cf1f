// The caption's decimal separator: the user's numeric conventions, read from the environment
// without switching the process's numeric locale.
#include "game/shell/decimal_separator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell_fixture.h"

namespace pondix::testing {
namespace {

namespace fs = std::filesystem;

// A locale whose decimal separator is a comma, compiled by localedef into a folder of the test's
// own (found through LOCPATH), so the test needs no installed locale. Only its numeric category
// is defined; localedef takes the others from POSIX.
class CommaLocale {
 public:
  static constexpr const char* kName = "xx_COMMA";

  CommaLocale() {
    std::string pattern = ::testing::TempDir() + "pondix_locale_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    std::ofstream(folder_ / "comma.def") << "LC_NUMERIC\n"
                                            "decimal_point \"<U002C>\"\n"
                                            "thousands_sep \"<U002E>\"\n"
                                            "grouping 3\n"
                                            "END LC_NUMERIC\n";
    // localedef warns about the categories left out (and so returns 1); -c writes the locale.
    const std::string command = "localedef -c -i '" + (folder_ / "comma.def").string() + "' '" +
                                (folder_ / kName).string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
  }
  ~CommaLocale() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Made() const { return fs::exists(folder_ / kName / "LC_NUMERIC"); }
  std::string Folder() const { return folder_.string(); }

 private:
  fs::path folder_;
};

// Sets environment variables (unsets them for nullptr) and puts the old values back at its end.
class Environment {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void ExpectPointForTheProcess(const std::string& what) {
  EXPECT_STREQ(std::localeconv()->decimal_point, ".") << what;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5") << what;
  EXPECT_EQ(std::strtod("2.5", nullptr), 2.5) << what;
}

TEST(DecimalSeparator, IsTheUsersAndLeavesTheProcessWithThePoint) {
  CommaLocale comma;
  ASSERT_TRUE(comma.Made()) << "localedef could not build the test locale";
  const struct {
    const char* all;
    const char* numeric;
    const char* lang;
    const char* separator;
  } cases[] = {
      {nullptr, nullptr, nullptr, "."},
      {"C", nullptr, nullptr, "."},
      {"POSIX", nullptr, nullptr, "."},
      {"xx_COMMA", nullptr, nullptr, ","},
      {nullptr, "xx_COMMA", "C", ","},
      {nullptr, nullptr, "xx_COMMA", ","},
      {"C", "xx_COMMA", "xx_COMMA", "."},              // LC_ALL comes first
      {nullptr, "C", "xx_COMMA", "."},                 // then LC_NUMERIC
      {"xx_NOWHERE.UTF-8", nullptr, nullptr, "."},     // a locale that is not installed
      {nullptr, "xx_NOWHERE.UTF-8", "xx_COMMA", "."},  //
  };
  for (const auto& c : cases) {
    const std::string what = std::string("LC_ALL=") + (c.all ? c.all : "-") +
                             " LC_NUMERIC=" + (c.numeric ? c.numeric : "-") +
                             " LANG=" + (c.lang ? c.lang : "-");
    Environment environment;
    environment.Set("LOCPATH", comma.Folder().c_str());
    environment.Set("LC_ALL", c.all);
    environment.Set("LC_NUMERIC", c.numeric);
    environment.Set("LANG", c.lang);
    const std::string separator = UserDecimalSeparator();
    EXPECT_EQ(separator, c.separator) << what;
    ExpectPointForTheProcess(what);
  }
}

class CaptionSeparator : public ShellTest {};

TEST_F(CaptionSeparator, ThePlayCaptionWritesTheFrogsZWithTheUsersSeparator) {
  CommaLocale comma;
  ASSERT_TRUE(comma.Made()) << "localedef could not build the test locale";
  for (const char* locale : {"C", CommaLocale::kName}) {
    Reset();
    Environment environment;
    environment.Set("LOCPATH", comma.Folder().c_str());
    environment.Set("LC_ALL", locale);
    int reads = 0;
    Doubles().keyboard.OnRead([&] {
      // Enter in the menu starts play; two frames of play, then the window is closed.
      if (++reads == 1) Doubles().keyboard.Queue(platform::KeysHeld({platform::scan::kReturn}));
      if (reads == 3) Doubles().window.CloseAtEvents(1);
    });
    const int exit_code = RunProgram();
    EXPECT_EQ(exit_code, 0) << locale;
    const std::string expected = locale == std::string("C") ? "21.6" : "21,6";
    EXPECT_EQ(Doubles().window.Captions(), (std::vector<std::string>{expected, expected}))
        << locale;
    ExpectPointForTheProcess(locale);
  }
}

}  // namespace
}  // namespace pondix::testing
