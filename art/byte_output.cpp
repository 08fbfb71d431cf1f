/*
 * Writes a byte vector out as one binary file.
 */
#include "byte_output.h"

#include <fstream>
#include <stdexcept>

namespace art {

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open also ends here, as the stream stays failed.
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace art
