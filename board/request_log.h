#pragma once

#include <cstdio>
#include <string>

namespace board {

// The part of an address the request log keeps: an IPv4 address without its last byte
// ("203.0.113.x"), an IPv6 address with its first three groups only ("2001:db8:1::/48"), so no
// full address outlives the rate limit's window.
std::string TruncatedAddress(const std::string& address);

// One line of the request log: time, truncated address, method, path, status, bytes sent.
std::string RequestLine(const std::string& time, const std::string& address,
                        const std::string& method, const std::string& path, int status,
                        std::size_t bytes);

}  // namespace board
