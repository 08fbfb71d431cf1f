/*
 * Turns a path into a percent-encoded file address; "." and ".." are resolved by text alone,
 * without following symbolic links.
 */
#include "platform/file_address.h"

namespace platform {
namespace {

bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string FileAddress(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  const std::filesystem::path path = std::filesystem::absolute(file).lexically_normal();
  for (const char byte : path.native()) {
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15: 0xC3 becomes "%C3".
    const auto c = static_cast<unsigned char>(byte);
    if (KeptAsIs(c)) {
      address += byte;
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 0xF];
    }
  }
  return address;
}

}  // namespace platform
