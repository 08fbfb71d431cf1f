/*
 * Turns the command line into a filled Options or the first error met, and works out the default
 * folder for the board's state. ParseOptions builds a table from each option that takes a value to
 * a small function that checks the value and writes it into the result. One pass over the
 * arguments looks each one up there, and the rule that spans two options is tested after the pass.
 * Nothing is opened or created here.
 */
#include "board/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace board {
namespace {

// The whole text must be a decimal number within low and high, both included: "12x", "+5", " 5"
// and the empty string all fail. `out` may be written even when the range test fails, so callers
// should use it only on true.
bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

std::string UsageText() {
  return "usage: pondix-board [OPTION]...\n"
         "Serves the Pondix board: every game sent to it is played again by the check program\n"
         "before it is listed.\n"
         "\n"
         "Serving:\n"
         "  --bind ADDRESS      the address to listen on (default 127.0.0.1)\n"
         "  --port N            the port (default 8080; 0 picks a free one)\n"
         "  --db FILE           the SQLite file (default board.sqlite in the state folder)\n"
         "  --postgres CONNINFO keep the board in PostgreSQL instead\n"
         "  --check PATH        the check program (default pondix-check beside this program)\n"
         "  --data DIR          the art folder the check is given\n"
         "  --web DIR           the web build, served under /play/\n"
         "  --temp DIR          where recordings wait for their check (default $TMPDIR or /tmp)\n"
         "  --sends N           sendings per address and minute (default 12)\n"
         "  --checks N          checks running at once (default: one per processor)\n"
         "  --queue N           recordings waiting for a check at most (default 64)\n"
         "  --check-seconds N   processor time of one check (default 20; three times that of\n"
         "                      wall-clock time)\n"
         "  --check-memory MB   address space of one check (default 512; 0: unlimited)\n"
         "\n"
         "Operators (these run and end; no serving):\n"
         "  --hide ID           takes a game off the board's lists\n"
         "  --hide-name NAME    takes every game of a name off the lists\n"
         "  --export DIR        writes every entry and its recording into DIR\n"
         "  --import DIR        adds the entries of an export\n"
         "\n"
         "  --help              shows this text\n"
         "  --version           shows the version\n"
         "\n"
         "Each request is logged on standard error, with its address shortened.\n";
}

std::variant<Options, OptionError> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Makes a setter for one numeric field. The limits are copied, but the field is held by
  // reference, so a setter must not outlive `o`. The number goes through a local first, so a
  // refused value leaves the field as it was; the cast is sound only while the limits fit the
  // field's type.
  auto number = [](long long low, long long high, auto& field) {
    return [low, high, &field](const std::string& v) {
      long long n = 0;
      if (!ParseNumber(v, low, high, n)) return false;
      field = static_cast<std::remove_reference_t<decltype(field)>>(n);
      return true;
    };
  };
  // Serves both strings and paths. An empty value is refused because an empty field means "not
  // given" elsewhere, so `--db ""` is an error rather than a silent default.
  auto text = [](auto& field) {
    return [&field](const std::string& v) {
      if (v.empty()) return false;
      field = v;
      return true;
    };
  };
  auto add = [](std::vector<std::string>& list) {
    return [&list](const std::string& v) {
      if (v.empty()) return false;
      list.push_back(v);
      return true;
    };
  };
  // Repeating an option overwrites its earlier value, except for --hide and --hide-name, which
  // collect every value. The upper limit of --check-memory, 1 << 20 megabytes, is 2^40 bytes once
  // the server shifts it by 20, well within 64 bits.
  const std::map<std::string, std::function<bool(const std::string&)>> with_value = {
      {"--bind", text(o.bind)},
      {"--port", number(0, 65535, o.port)},
      {"--db", text(o.database)},
      {"--postgres", text(o.postgres)},
      {"--check", text(o.check)},
      {"--data", text(o.data)},
      {"--web", text(o.web)},
      {"--temp", text(o.temp)},
      {"--sends", number(1, 1000000, o.sends_per_minute)},
      {"--checks", number(1, 256, o.checks)},
      {"--queue", number(0, 100000, o.queue)},
      {"--check-seconds", number(1, 3600, o.check_seconds)},
      {"--check-memory", number(0, 1 << 20, o.check_memory_mb)},
      {"--hide", add(o.hide_ids)},
      {"--hide-name", add(o.hide_names)},
      {"--export", text(o.export_dir)},
      {"--import", text(o.import_dir)},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (auto it = with_value.find(arg); it != with_value.end()) {
      if (i + 1 >= args.size()) return OptionError{arg + " needs a value"};
      // The increment takes the next argument as the value whatever it looks like, so `--db
      // --port` names a file called "--port". `arg` still refers to the option, while args[i] is
      // now its value.
      if (!it->second(args[++i])) return OptionError{"bad value for " + arg + ": " + args[i]};
    } else {
      return OptionError{"unknown option " + arg + " (see --help)"};
    }
  }
  // Tested after the loop, so the order in which the two were given does not matter.
  if (!o.database.empty() && !o.postgres.empty())
    return OptionError{"--db and --postgres name two stores; give one"};
  return o;
}

std::filesystem::path StateFolder() {
  // systemd may list several folders separated by colons, and the first is taken: "/a:/b" gives
  // "/a". Without a colon, find returns npos and substr keeps the whole text. A variable that is
  // set but empty counts as unset, here and below.
  if (const char* state = std::getenv("STATE_DIRECTORY"); state && *state)
    return std::string(state).substr(0, std::string(state).find(':'));
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "pondix-board";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local/state/pondix-board";
}

}  // namespace board
