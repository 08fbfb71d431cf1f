#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace board {

// The player's key from an `Authorization: Bearer <key>` header: 64 lower-case hexadecimal
// digits. Nothing when the header is missing or holds anything else.
std::optional<std::string> KeyFromAuthorization(std::string_view header);

// What the board keeps of a key: the SHA-256 of its 32 bytes, in hexadecimal.
std::string KeyHash(std::string_view key);

// Whether two key hashes are the same, in a time that does not depend on where they differ.
bool SameKeyHash(std::string_view a, std::string_view b);

}  // namespace board
