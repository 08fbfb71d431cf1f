#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace config {

// Reads the settings program's command line in the ordinary GNU form: --help prints the usage to
// `out`, --version the program's name and version; an unknown option or any other argument is
// reported with the usage on `err`. Returns the status to end with at once (0 after --help or
// --version, 2 after a mistake), or nothing when the program runs as usual (no arguments).
std::optional<int> ReadCommandLine(int argc, char* const* argv, std::string_view version,
                                   std::ostream& out, std::ostream& err);

}  // namespace config
