/*
 * Writes the shell script that answers as the check, and composes the recordings it reads.
 * FakeCheck puts the script in the given folder, makes it executable and returns a program that
 * points to it with short time limits. The script tries its cases from top to bottom; a sleep
 * falls through to the later ones, so a recording can both wait and be accepted.
 */
#include "fake_check.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace board_test {

TempFolder::TempFolder() {
  // mkdtemp replaces the X's in this buffer, so afterwards the string holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "board-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, which would end the
  // program from a destructor.
  std::filesystem::remove_all(path_, ignored);
}

board::CheckProgram FakeCheck(const std::filesystem::path& folder, const std::string& version) {
  std::filesystem::path script = folder / "fake-check";
  std::ofstream out(script);
  // The score line is split into positional parameters: "score 60 energy 40 frames 24499" makes $2
  // 60, $4 40 and $6 24499. Recording must keep that word order.
  out << "#!/bin/sh\n"
         "if [ \"$1\" = --version ]; then echo \"pondix-check "
      << version
      << "\"; exit 0; fi\n"
         "f=$1\n"
         "if grep -q '^sleep' \"$f\"; then sleep \"$(sed -n 's/^sleep //p' \"$f\")\"; fi\n"
         "if grep -q '^spin' \"$f\"; then while :; do :; done; fi\n"
         "if grep -q '^garbage' \"$f\"; then echo 'not json'; exit 0; fi\n"
         "if grep -q '^where' \"$f\"; then\n"
         "  echo \"{\\\"version\\\":\\\""
      << version
      << "\\\",\\\"end_line\\\":\\\"$f $(stat -c %a \"$f\") $(stat -c %a \"$(dirname \"$f\")\")"
         "\\\",\\\"best\\\":{\\\"score\\\":0,\\\"energy\\\":0,\\\"frames\\\":1},\\\"kept\\\":true}"
         "\"\n"
         "  exit 0\n"
         "fi\n"
         "if grep -q '^limits' \"$f\"; then\n"
         "  echo \"{\\\"version\\\":\\\""
      << version
      << "\\\",\\\"end_line\\\":\\\"\\\",\\\"best\\\":{\\\"score\\\":$(ulimit -v),"
         "\\\"energy\\\":$(ulimit -t),\\\"frames\\\":1},\\\"kept\\\":true}\"\n"
         "  exit 0\n"
         "fi\n"
         "r=$(sed -n 's/^refuse //p' \"$f\")\n"
         "if [ -n \"$r\" ]; then echo \"{\\\"error\\\":\\\"$r\\\",\\\"message\\\":\\\"Refused: "
         "$r.\\\"}\";"
         " exit 1; fi\n"
         "set -- $(grep '^score' \"$f\")\n"
         "[ -n \"$2\" ] || { echo '{\"error\":\"damaged\",\"message\":\"The file is damaged.\"}'; "
         "exit 1; }\n"
         "echo \"{\\\"version\\\":\\\""
      << version
      << "\\\",\\\"end_line\\\":\\\"replay ended at frame $6: score $2, energy $4\\\","
         "\\\"best\\\":{\\\"score\\\":$2,\\\"energy\\\":$4,\\\"frames\\\":$6},\\\"kept\\\":false}"
         "\"\n";
  // Closed before anyone runs it: this flushes the text, and Linux refuses to execute a file still
  // open for writing.
  out.close();
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  board::CheckProgram program;
  program.path = script;
  program.temp = folder;
  program.limits.processor_time = std::chrono::seconds(2);
  program.limits.wall_time = std::chrono::seconds(4);
  program.limits.memory_bytes = 0;
  return program;
}

// The salt goes on a line of its own, giving different bytes for the same result.
std::string Recording(long score, long energy, long frames, const std::string& salt) {
  return "score " + std::to_string(score) + " energy " + std::to_string(energy) + " frames " +
         std::to_string(frames) + "\n" + salt + "\n";
}

}  // namespace board_test
