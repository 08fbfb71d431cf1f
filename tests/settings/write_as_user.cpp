// Writes a settings file the way one of the writers does, for tests that run it as another user.
//   write_as_user replace|game|config FILE
// Exit status: 0 written, 3 the writer refused (WriteError, reason on standard error), 2 misuse,
// 4 anything else.
#include <exception>
#include <iostream>
#include <string>

#include "settings/config_lines.h"
#include "settings/errors.h"
#include "settings/load_settings.h"
#include "settings/replace_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_as_user replace|game|config FILE\n";
    return 2;
  }
  const std::string writer = argv[1];
  const std::filesystem::path file = argv[2];
  try {
    if (writer == "replace") {
      settings::ReplaceFile(file, "replaced\r\n");
    } else if (writer == "game") {
      settings::Settings s;
      (void)settings::LoadSettings(s, file);
    } else if (writer == "config") {
      settings::WriteConfigLines({"TRUE", "800", "600", "TRUE", "FALSE", "TRUE", "18"}, file);
    } else {
      std::cerr << "write_as_user: unknown writer " << writer << "\n";
      return 2;
    }
  } catch (const settings::WriteError& e) {
    std::cerr << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << "write_as_user: " << e.what() << "\n";
    return 4;
  }
  return 0;
}
