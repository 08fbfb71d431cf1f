// pondix-board: the server of the shared Pondix board.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "board/board_export.h"
#include "board/check_runner.h"
#include "board/http_board.h"
#include "board/options.h"
#include "board/player_name.h"
#include "board/storage_factory.h"

namespace {

// Follows Linux's /proc/self/exe link to the running binary, so the folder found does not depend
// on the working directory or on how the program was called. If the link cannot be read, the
// working directory stands in.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(".") : self.parent_path();
}

// Runs the operators' commands; returns the exit status.
int RunOperatorCommands(board::Storage& storage, const board::Options& o) {
  // A command that fails sets this to 1 and the rest still run, so one mistyped id does not hold
  // up the others.
  int status = 0;
  for (const std::string& id : o.hide_ids) {
    if (storage.Hide(id)) {
      std::cout << "pondix-board: game " << id << " hidden\n";
    } else {
      std::cerr << "pondix-board: no game " << id << "\n";
      status = 1;
    }
  }
  for (const std::string& raw : o.hide_names) {
    // The store is asked for the normalized spelling, not the raw one. A name the check refuses
    // ends in the same message as a name without games.
    auto name = board::CheckName(raw);
    const std::string* kept = std::get_if<std::string>(&name);
    if (kept && storage.HideName(*kept)) {
      std::cout << "pondix-board: the games of " << *kept << " hidden\n";
    } else {
      std::cerr << "pondix-board: no games of " << raw << "\n";
      status = 1;
    }
  }
  if (!o.import_dir.empty()) {
    board::ImportCount c = board::ImportBoard(storage, o.import_dir);
    std::cout << "pondix-board: imported " << c.added << " entries, " << c.present
              << " already there, " << c.refused << " refused\n";
    if (c.refused > 0) status = 1;
  }
  // Comes after the hiding and the import, so an export given with them is written from the store
  // as they left it.
  if (!o.export_dir.empty()) {
    board::ExportBoard(storage, o.export_dir);
    std::cout << "pondix-board: exported into " << o.export_dir.string() << "\n";
  }
  return status;
}

int Serve(board::Storage& storage, const board::Options& o) {
  board::ServeSettings s;
  s.check.path = o.check.empty() ? ProgramFolder() / "pondix-check" : o.check;
  s.check.data = o.data;
  s.check.temp = o.temp.empty() ? std::filesystem::temp_directory_path() : o.temp;
  s.check.limits.processor_time = std::chrono::seconds(o.check_seconds);
  // Waiting uses no processor time, so the clock has a limit of its own: the default 20 seconds
  // give 60 here.
  s.check.limits.wall_time = std::chrono::seconds(3 * o.check_seconds);
  s.check.limits.memory_bytes = o.check_memory_mb << 20;
  // Takes the check's settings as filled in above, so it must stay below them.
  s.season = board::CheckVersion(s.check);
  s.web = o.web;
  s.sends_per_window = o.sends_per_minute;
  s.send_window = std::chrono::seconds(60);
  unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when it cannot tell, which counts as one processor. With
  // four processors and the default queue, 4 checks run, 64 wait and the server gets 4 + 64 + 8 =
  // 76 threads.
  s.checks_running = o.checks > 0 ? o.checks : static_cast<int>(cores > 0 ? cores : 1);
  s.checks_waiting = o.queue;
  // Enough threads for every check running and waiting, and for readers besides.
  s.threads = s.checks_running + s.checks_waiting + 8;

  // Declared before the server, so it is destroyed after it: the log function holds a reference to
  // it and may be called from several threads.
  std::mutex log_mutex;
  board::HttpBoard http(storage, s, [&log_mutex](const std::string& line) {
    std::lock_guard lock(log_mutex);
    std::fputs(line.c_str(), stderr);
  });
  int port = http.Bind(o.bind, o.port);
  if (port < 0) {
    std::cerr << "pondix-board: cannot listen on " << o.bind << " port " << o.port << "\n";
    return 1;
  }
  std::cerr << "pondix-board: season " << s.season << ", listening on http://" << o.bind << ":"
            << port << "/\n";

  // SIGINT and SIGTERM end the serving; they wait in a thread of their own.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // sigwait needs both signals blocked, which main does before any thread starts. In an ordinary
  // thread, unlike in a signal handler, Stop may take locks or allocate.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    http.Stop();
  });
  bool served = http.Serve();
  if (!served) {
    std::cerr << "pondix-board: serving stopped\n";
  }
  // Wakes the waiter if the server stopped by itself.
  kill(getpid(), SIGTERM);
  // If a signal had already ended the waiter, the extra SIGTERM stays pending and blocked, and the
  // join returns. The join must come before the return, because the waiter refers to locals of
  // this function.
  waiter.join();
  return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The stop signals are taken by a waiting thread: every thread started from here blocks them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  auto parsed = board::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (auto* error = std::get_if<board::OptionError>(&parsed)) {
    std::cerr << "pondix-board: " << error->words << "\n";
    return 2;
  }
  const board::Options& o = std::get<board::Options>(parsed);
  if (o.help) {
    std::cout << board::UsageText();
    return 0;
  }
  if (o.version) {
    std::cout << "pondix-board " << PONDIX_VERSION << "\n";
    return 0;
  }
  try {
    std::filesystem::path file =
        o.database.empty() ? board::StateFolder() / "board.sqlite" : o.database;
    auto storage = board::OpenStorage(o.postgres, file);
    if (o.OperatorCommand()) return RunOperatorCommands(*storage, o);
    return Serve(*storage, o);
  } catch (const std::exception& e) {
    std::cerr << "pondix-board: " << e.what() << "\n";
    return 1;
  }
}
