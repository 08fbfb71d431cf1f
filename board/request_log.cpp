/*
 * Builds request log lines, shortening the client's address and escaping control characters in the
 * path.
 */
#include "board/request_log.h"

#include <arpa/inet.h>

namespace board {

std::string TruncatedAddress(const std::string& address) {
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    // s_addr is in network order, so its first byte in memory is the address's first number on any
    // machine.
    auto* b = reinterpret_cast<const unsigned char*>(&v4.s_addr);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + ".x";
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
    in6_addr kept{};
    // Six bytes are three 16-bit groups, 48 bits; the others stay zero.
    for (int i = 0; i < 6; ++i) kept.s6_addr[i] = v6.s6_addr[i];
    char text[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &kept, text, sizeof text);
    return std::string(text) + "/48";
  }
  // Text that is no address is not copied into the log.
  return "-";
}

std::string RequestLine(const std::string& time, const std::string& address,
                        const std::string& method, const std::string& path, int status,
                        std::size_t bytes) {
  std::string line = time + " " + TruncatedAddress(address) + " " + method + " ";
  // The path is the client's: control characters are shown escaped so a line stays one line.
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) {
      // A newline becomes %0A, which fits the buffer with its ending zero.
      char hex[8];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      line += hex;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line + " " + std::to_string(status) + " " + std::to_string(bytes) + "\n";
}

}  // namespace board
