#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "board/storage.h"

namespace board {

// An entry as the API gives it: id, rank, name, season, score, energy, frames, submitted.
nlohmann::json EntryJson(const Entry& entry, std::int64_t rank);

// `{"error": words}`, the body of every answer that is not a success.
std::string ErrorJson(const std::string& words);

}  // namespace board
