// The settings program's command line: --help, --version and mistakes, in the GNU form.
#include "config/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace config {
namespace {

// An empty status means the command line asked for no exit: no arguments and a lone "--" both give
// it, with nothing printed.
struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// Builds argv as main receives it: the program name first and a null pointer last, which argc does
// not count. The pointers lead into the strings of args, so args must not change once the loop has
// collected them.
Answer Read(std::vector<std::string> args, const std::string& program = "config") {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const std::optional<int> status =
      ReadCommandLine(static_cast<int>(args.size()), argv.data(), "9.8.7", out, err);
  return {status, out.str(), err.str()};
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommandLine, HelpVersionAndMistakes) {
  // Rows worth knowing before changing the parser: "--he" and "--v" are accepted as abbreviations,
  // "--help" answers before the bad option after it is reported, "-vx" is refused at its first
  // letter, and after "--" even "--help" counts as a plain argument.
  const struct {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out;  // a part of standard output ("" for none at all)
    std::string err;  // a part of standard error ("" for none at all)
  } cases[] = {
      {{}, std::nullopt, "", ""},
      {{"--"}, std::nullopt, "", ""},
      {{"--help"}, 0, "Usage: config [OPTION]", ""},
      {{"--he"}, 0, "--version  output version information and exit", ""},
      {{"--help", "--bogus"}, 0, "Usage: config", ""},
      {{"--version"}, 0, "config (Pondix) 9.8.7\n", ""},
      {{"--v"}, 0, "config (Pondix) 9.8.7\n", ""},
      {{"--bogus"}, 2, "", "config: unrecognized option '--bogus'\nUsage: config [OPTION]"},
      {{"--version=2"}, 2, "", "config: option '--version' takes no argument\nUsage: config"},
      {{"-h"}, 2, "", "config: invalid option -- 'h'\nUsage: config"},
      {{"-vx"}, 2, "", "config: invalid option -- 'v'\nUsage: config"},
      {{"pondix.cfg"}, 2, "", "config: unexpected argument 'pondix.cfg'\nUsage: config"},
      {{"--", "--help"}, 2, "", "config: unexpected argument '--help'\nUsage: config"},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string& arg : c.args) name += arg + " ";
    const Answer answer = Read(c.args);
    EXPECT_EQ(answer.status, c.status) << name;
    // Has finds an empty part in any text, so an empty expectation is compared exactly; otherwise
    // stray output would go unnoticed.
    if (c.out.empty()) {
      EXPECT_EQ(answer.out, "") << name;
    } else {
      EXPECT_TRUE(Has(answer.out, c.out)) << name << "\n" << answer.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(answer.err, "") << name;
    } else {
      EXPECT_TRUE(Has(answer.err, c.err)) << name << "\n" << answer.err;
    }
  }
}

// Only the last part of the path is used: "/usr/games/pondix-config" is shown as "pondix-config".
// The version line is compared whole, so nothing may be printed around it.
TEST(CommandLine, NamesTheProgramAsItWasStarted) {
  const Answer help = Read({"--help"}, "/usr/games/pondix-config");
  EXPECT_TRUE(Has(help.out, "Usage: pondix-config [OPTION]\n")) << help.out;
  const Answer version = Read({"--version"}, "/usr/games/pondix-config");
  EXPECT_EQ(version.out, "pondix-config (Pondix) 9.8.7\n");
}

// The built program answers before it needs a display, with the project's version.
TEST(CommandLine, TheProgramAnswersWithoutADisplay) {
  const struct {
    const char* args;
    int status;
    std::string output;  // a part of what it prints (both streams)
  } cases[] = {
      {"--version", 0, std::string("config (Pondix) ") + PONDIX_PROJECT_VERSION + "\n"},
      {"--help", 0, "Usage: config [OPTION]"},
      {"--frobnicate", 2, "unrecognized option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    // Without DISPLAY in its environment the program has no X server to fall back on, so it must
    // answer before opening one. Standard error is joined to the pipe because the message about a
    // mistake goes there.
    const std::string command =
        std::string("env -u DISPLAY '") + PONDIX_CONFIG_PROGRAM + "' " + c.args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char buffer[256];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only for a process that exited by itself, so a death by signal has
    // to stop the test here.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << command << "\n" << output;
    EXPECT_TRUE(Has(output, c.output)) << command << "\n" << output;
  }
}

}  // namespace
}  // namespace config
