#pragma once

#include <optional>
#include <string>

namespace platform {

// Web addresses, read and joined by libcurl's URL parser.

// `address` made whole when it is an http:// or https:// address with a host (a missing path
// becomes "/"); nullopt for anything else.
std::optional<std::string> HttpAddress(const std::string& address);

// `reference` (an absolute path such as "/games/7", or a whole address) resolved against `base`,
// as a browser follows a link; nullopt when the two make no address.
std::optional<std::string> ResolveAddress(const std::string& base, const std::string& reference);

// `text` percent-encoded for one path segment (every byte but letters, digits and -_~).
std::string PercentEncoded(const std::string& text);

}  // namespace platform
