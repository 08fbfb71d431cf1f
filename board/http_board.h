#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "board/check_pool.h"
#include "board/check_runner.h"
#include "board/rate_limiter.h"
#include "board/storage.h"

namespace board {

// How the board serves: its limits on clients and checks, and the web build it serves.
struct ServeSettings {
  CheckProgram check;
  std::string season;         // the game version the check plays
  std::filesystem::path web;  // the web build, served under /play/ (empty: none)
  int sends_per_window = 12;  // per address
  std::chrono::seconds send_window{60};
  int checks_running = 2;
  int checks_waiting = 64;
  int threads = 32;
  std::chrono::seconds client_timeout{10};  // for each read or write of a client
  std::chrono::seconds upload_time{60};     // for a whole sending
  std::size_t max_sending = 1 << 20;        // bytes of a sending in all
};

// The board's HTTP side: its pages, its API and the web build, on cpp-httplib.
class HttpBoard {
 public:
  HttpBoard(Storage& storage, ServeSettings settings, std::function<void(const std::string&)> log);

  // Binds to `host`:`port` (port 0: any free port); returns the port, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop.
  bool Serve();
  void Stop();
  bool Running() const;

 private:
  void Routes();

  Storage& storage_;
  ServeSettings settings_;
  std::function<void(const std::string&)> log_;
  CheckPool pool_;
  RateLimiter limiter_;
  httplib::Server server_;
};

}  // namespace board
