#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace board {

// Text made safe inside HTML, in element content and in quoted attribute values alike.
std::string HtmlEscape(std::string_view text);

// Text made safe as one segment of a URL path or a query value (RFC 3986 percent-encoding).
std::string UrlEncode(std::string_view text);

// The game's time as a player reads it ("1:05", "1:02:03"): frames at the game's frame period.
std::string TimePlayed(std::int64_t frames);

// A moment (seconds since 1970, UTC) as ISO 8601 ("2026-12-18T06:30:00Z"), and as its date.
std::string Iso8601(std::int64_t seconds);
std::string DateOf(std::int64_t seconds);

// Milliseconds a frame of play takes at the game's default frame delay: WaitFrame returns when
// strictly more than the delay has passed.
std::int64_t FramePeriodMs();

}  // namespace board
