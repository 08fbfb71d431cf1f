#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/check_pool.h"
#include "board/check_runner.h"
#include "board/storage.h"

namespace board {

// What one request to the board gets back: a status, a JSON body and, for 429 and 503, the
// seconds to wait.
struct Answer {
  int status = 200;
  std::string body;
  std::int64_t retry_after = 0;
};

// A sending as read from the request: the key header, and the name and recording parts.
struct Sending {
  std::optional<std::string> authorization;
  std::optional<std::string> name;
  std::optional<std::string> replay;
  std::int64_t now = 0;  // seconds since 1970
};

// Everything a sending needs: the store, the check and its queue, the season checked now.
struct SubmitServices {
  Storage& storage;
  const CheckProgram& check;
  CheckPool& pool;
  const std::string& season;
};

// Checks a sending, plays its recording again through the check, and keeps what it found:
// 201 a new entry, 200 the entry the same bytes made before, or a refusal in a player's words.
Answer Submit(SubmitServices& services, const Sending& sending);

// The HTTP status for a reason the check gives.
int StatusForRefusal(const std::string& reason);

}  // namespace board
