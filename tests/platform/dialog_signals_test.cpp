// Message boxes end on SIGTERM and SIGINT: the box open when the signal comes, and every box shown
// after it (the signal already read by another part of the program), each closes by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/dialogs/end_signals.h"
#include "platform/dialogs/fltk_dialogs.h"

namespace {

enum class When { WhileOpen, BeforeAndRead };

// Runs in a child: two message boxes and an input box, the signal sent as `when` says. Returns
// whether the child ended by itself within 20 seconds (a box left open would hold it forever).
bool BoxesEndOnSignal(int signal, When when) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(signal, SIG_DFL);
    platform::EndSignals end_signals;
    platform::CloseFltkWindowsOnEndSignal(end_signals);
    platform::CloseFltkWindowsOnEndSignal(end_signals);  // asked twice, as the game does
    if (when == When::BeforeAndRead) {
      raise(signal);
      while (!end_signals.Requested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      std::thread([signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(getpid(), signal);
      }).detach();
    }
    platform::FltkDialogs dialogs;
    dialogs.MessageBox("first", "Pondix", platform::MessageIcon::Exclamation);
    dialogs.MessageBox("second", "Pondix", platform::MessageIcon::Critical);
    const bool empty = dialogs.InputBox("Enter cheat code:", "Enter Code").empty();
    _exit(empty ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DialogSignals, EveryBoxEndsOnTheSignal) {
  const struct {
    const char* name;
    int signal;
    When when;
  } cases[] = {
      {"SIGTERM while the first box is open", SIGTERM, When::WhileOpen},
      {"SIGINT while the first box is open", SIGINT, When::WhileOpen},
      {"SIGTERM read before any box opens", SIGTERM, When::BeforeAndRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(BoxesEndOnSignal(c.signal, c.when)) << "a box stayed open";
  }
}

}  // namespace
