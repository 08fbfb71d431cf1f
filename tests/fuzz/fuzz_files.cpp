/*
 * Moves bytes between memory and files for the checks and lists a folder's contents, reporting
 * read and write trouble through Require as a CheckFailure.
 */
#include "fuzz_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace fuzz {

void WriteBytes(const std::filesystem::path& file, Bytes bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error reaches the stream's state before the test
  // below.
  out.close();
  Require(static_cast<bool>(out), "harness: cannot write " + file.string());
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Require(static_cast<bool>(in), "harness: cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ListFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string list;
  // Each name is followed by a space, so a folder holding just a.x gives "a.x " and callers must
  // compare with the trailing space.
  for (const auto& name : names) list += name + " ";
  return list;
}

}  // namespace fuzz
