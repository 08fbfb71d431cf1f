#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace board {

// pondix-board's command line.
struct Options {
  std::string bind = "127.0.0.1";
  int port = 8080;
  std::filesystem::path database;  // empty: board.sqlite in the state folder
  std::string postgres;            // a connection string: PostgreSQL instead of SQLite
  std::filesystem::path check;     // empty: pondix-check beside pondix-board
  std::filesystem::path data;      // the art folder given to the check
  std::filesystem::path web;       // the web build served under /play/
  std::filesystem::path temp;      // where recordings wait for their check (empty: TMPDIR)
  int sends_per_minute = 12;
  int checks = 0;  // 0: one per processor
  int queue = 64;
  int check_seconds = 20;
  std::uint64_t check_memory_mb = 512;
  std::vector<std::string> hide_ids;
  std::vector<std::string> hide_names;
  std::filesystem::path export_dir;
  std::filesystem::path import_dir;
  bool help = false;
  bool version = false;

  // Whether an operator's command was given (it runs instead of serving).
  bool OperatorCommand() const {
    return !hide_ids.empty() || !hide_names.empty() || !export_dir.empty() || !import_dir.empty();
  }
};

struct OptionError {
  std::string words;
};

std::variant<Options, OptionError> ParseOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

// The state folder: $STATE_DIRECTORY (systemd's StateDirectory), else
// $XDG_STATE_HOME/pondix-board, else ~/.local/state/pondix-board.
std::filesystem::path StateFolder();

}  // namespace board
