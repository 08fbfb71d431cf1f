/*
 * Runs getopt_long over a copy of the arguments and answers the first option it meets, so --help
 * followed by an unknown option still prints the help and returns 0. Leftover arguments are looked
 * at only after all options are read. Output goes to the two streams passed in, and the caller
 * does the exiting.
 */
#include "config/command_line.h"

#include <getopt.h>

#include <filesystem>
#include <string>
#include <vector>

namespace config {
namespace {

constexpr int kStatusMisuse = 2;

void PrintUsage(std::ostream& to, const std::string& name) {
  to << "Usage: " << name << " [OPTION]\n"
     << "Edit the settings of Pondix: display size, full screen, bilinear filtering, flat\n"
     << "shading and music, kept in pondix.cfg and read by the game when it starts.\n"
     << "\n"
     << "      --help     display this help and exit\n"
     << "      --version  output version information and exit\n";
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char* const* argv, std::string_view version,
                                   std::ostream& out, std::ostream& err) {
  // An absent or empty argv[0] falls back to a fixed name, so messages always start with one.
  const std::string name = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0'
                               ? std::filesystem::path(argv[0]).filename().string()
                               : std::string("pondix-config");
  enum Option { kHelp = 1, kVersion };
  static const option kOptions[] = {{"help", no_argument, nullptr, kHelp},
                                    {"version", no_argument, nullptr, kVersion},
                                    {nullptr, 0, nullptr, 0}};
  // getopt_long keeps its place in globals: start afresh, and report mistakes here, not on stderr.
  optind = 0;
  opterr = 0;
  // getopt may reorder the arguments it reads; it works on a copy.
  std::vector<char*> args(argv, argv + argc);
  // Ends the copy with a null pointer as argv itself ends; argc does not count it.
  args.push_back(nullptr);
  for (;;) {
    // The empty short-option string makes every single-letter option a mistake.
    const int option = getopt_long(argc, args.data(), "", kOptions, nullptr);
    if (option == -1) break;
    switch (option) {
      case kHelp:
        PrintUsage(out, name);
        return 0;
      case kVersion:
        out << name << " (Pondix) " << version << "\n";
        return 0;
      default: {
        // The argument getopt stopped at: an unknown option, or one given a value it takes none.
        const std::string given = optind > 0 && optind <= argc ? args[optind - 1] : "";
        // Three forms of mistake: -x is reported by its letter from optopt, --help=1 as '--help'
        // with the value cut off, and --colour in full.
        if (given.rfind("--", 0) != 0) {
          err << name << ": invalid option -- '" << static_cast<char>(optopt) << "'\n";
        } else if (const std::size_t equals = given.find('='); equals != std::string::npos) {
          err << name << ": option '" << given.substr(0, equals) << "' takes no argument\n";
        } else {
          err << name << ": unrecognized option '" << given << "'\n";
        }
        PrintUsage(err, name);
        return kStatusMisuse;
      }
    }
  }
  // GNU getopt moves plain arguments behind the options, so optind now stands at the first of
  // them.
  if (optind < argc) {
    err << name << ": unexpected argument '" << args[optind] << "'\n";
    PrintUsage(err, name);
    return kStatusMisuse;
  }
  return std::nullopt;
}

}  // namespace config
