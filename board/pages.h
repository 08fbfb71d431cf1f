#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/storage.h"

namespace board {

// An entry with its place in its season.
struct RankedEntry {
  Entry entry;
  std::int64_t rank = 0;
};

// The board's pages, made on the server: plain HTML that reads without scripts, every text from
// a player or the store escaped.
std::string TopPage(const std::string& season, const std::string& current_season,
                    const std::vector<std::string>& seasons, const std::vector<RankedEntry>& top);
std::string PlayerPage(const std::string& name, const std::vector<RankedEntry>& games);
std::string GamePage(const RankedEntry& game);
std::string AboutPage(const std::string& current_season);
std::string NotFoundPage(const std::string& words);

// The addresses the pages link to.
std::string PlayerUrl(const std::string& name);
std::string GameUrl(const std::string& id);
std::string ReplayUrl(const std::string& id);
std::string WatchUrl(const std::string& id);

}  // namespace board
