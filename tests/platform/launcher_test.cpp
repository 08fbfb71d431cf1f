#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/spawn_launcher.h"
#include "test_waves.h"

namespace platform {
namespace {

TEST(SpawnLauncher, ArgumentsReachTheProgramUnchanged) {
  SpawnLauncher launcher;
  // `test A = B` succeeds only if both arguments arrive as the same single words; through a shell
  // the blanks, semicolon and dollar would split or expand them.
  const std::string tricky = "a b; echo $HOME && `id` | x";
  // One at a time: starting a program reaps those already finished, statuses and all.
  launcher.Start({"test", tricky, "=", tricky});
  std::vector<int> statuses = launcher.WaitAll();
  launcher.Start({"test", tricky, "=", "a"});
  statuses.push_back(launcher.WaitAll().at(0));
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_TRUE(WIFEXITED(statuses[0]) && WEXITSTATUS(statuses[0]) == 0);
  EXPECT_TRUE(WIFEXITED(statuses[1]) && WEXITSTATUS(statuses[1]) == 1);
}

TEST(SpawnLauncher, WebPageAddressIsOneArgumentOfTheOpener) {
  testing::TempFolder folder;
  // `touch` as the opener: it creates a file named exactly as the argument it gets.
  SpawnLauncher launcher("touch");
  const std::string address = (folder.Path() / "page; rm -rf x &").string();
  launcher.OpenWebPage(address);
  launcher.WaitAll();
  EXPECT_TRUE(std::filesystem::exists(address));
}

// Whatever the starting thread blocks, what the launcher starts can be ended by the signals.
TEST(SpawnLauncher, StartedProgramsCanBeEndedBySignals) {
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
  SpawnLauncher launcher;
  launcher.Start({"sh", "-c", "kill -TERM $$; exit 3"});
  std::vector<int> statuses = launcher.WaitAll();
  launcher.Start({"sh", "-c", "kill -INT $$; exit 3"});
  statuses.push_back(launcher.WaitAll().at(0));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_TRUE(WIFSIGNALED(statuses[0]) && WTERMSIG(statuses[0]) == SIGTERM) << statuses[0];
  EXPECT_TRUE(WIFSIGNALED(statuses[1]) && WTERMSIG(statuses[1]) == SIGINT) << statuses[1];
}

// The state letter of a process in /proc ('Z' for a zombie), or 0 once it is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The name in brackets may hold blanks; the state follows its closing bracket.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// A child that ends is reaped without waiting for another start or for the launcher's end: no
// zombie stays behind while the game runs on. Its status is still there for WaitAll.
TEST(SpawnLauncher, AFinishedChildIsReapedAtOnce) {
  SpawnLauncher launcher;
  const pid_t child = launcher.Start({"sh", "-c", "exit 4"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char state = ProcessState(child);
  while (state != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state = ProcessState(child);
  }
  EXPECT_EQ(state, 0) << "the child is still there, in state " << state;
  const std::vector<int> statuses = launcher.WaitAll();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_TRUE(WIFEXITED(statuses[0]) && WEXITSTATUS(statuses[0]) == 4) << statuses[0];
}

// Opening a page never waits for the opener; its verdict is taken later: a failure status within
// the verdict time is said once, naming the opener; an opener still running then (a browser that
// stays open) is taken to have worked.
TEST(SpawnLauncher, TheOpenersVerdictIsTakenLater) {
  const struct {
    const char* opener;
    bool fails;
  } cases[] = {{"true", false}, {"false", true}, {"sleep", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener);
    SpawnLauncher launcher(c.opener, std::chrono::milliseconds(1500));
    // `sleep 5` stays past the verdict time; true and false ignore the argument.
    const auto start = std::chrono::steady_clock::now();
    launcher.OpenWebPage("5");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
        << "opening waited for the opener";
    std::string failure;
    while (failure.empty() &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2000)) {
      failure = launcher.OpenerFailure();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.fails) {
      EXPECT_NE(failure.find("\"false\" ended with status 1"), std::string::npos) << failure;
      EXPECT_EQ(launcher.OpenerFailure(), "") << "said twice";
    } else {
      EXPECT_EQ(failure, "");
    }
  }
}

TEST(SpawnLauncher, MissingProgramThrows) {
  SpawnLauncher launcher("no-such-opener-for-pondix");
  EXPECT_THROW(launcher.OpenWebPage("https://example.org/"), std::system_error);
  EXPECT_THROW(launcher.Start({}), std::invalid_argument);
}

}  // namespace
}  // namespace platform
