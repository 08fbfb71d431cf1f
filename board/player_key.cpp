/*
 * Reads a player's key from a request header, turns it into the hash the board keeps, and compares
 * such hashes.
 */
#include "board/player_key.h"

#include <openssl/crypto.h>

#include "board/sha256.h"

namespace board {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> KeyFromAuthorization(std::string_view header) {
  constexpr std::string_view kScheme = "Bearer ";
  if (header.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  std::string_view key = header.substr(kScheme.size());
  if (key.size() != 64) return std::nullopt;
  for (char c : key)
    if (HexValue(c) < 0) return std::nullopt;
  return std::string(key);
}

// Expects a key that KeyFromAuthorization accepted, since digits are not checked again. Each pair
// gives one byte: "4f" is 4 * 16 + 15 = 79.
std::string KeyHash(std::string_view key) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < key.size(); i += 2)
    bytes += static_cast<char>(HexValue(key[i]) * 16 + HexValue(key[i + 1]));
  return Sha256Hex(bytes);
}

bool SameKeyHash(std::string_view a, std::string_view b) {
  // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace board
