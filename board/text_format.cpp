/*
 * Turns values into text for pages, links and dates. The functions keep no state; TimePlayed
 * builds on FramePeriodMs, and DateOf cuts its result from Iso8601 so that the two agree.
 */
#include "board/text_format.h"

#include <ctime>

#include "settings/settings.h"

namespace board {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte above 127 gives table indexes from 0 to 15 and not negative ones.
  // UTF-8 é, the bytes C3 A9, becomes %C3%A9.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

std::int64_t FramePeriodMs() {
  return settings::kDefaultFrameDelay + 1;
}

std::string TimePlayed(std::int64_t frames) {
  // Multiplies before dividing, so only the final part of a second is dropped. 3723 seconds give h
  // = 1, m = 62 % 60 = 2 and s = 3, shown as 1:02:03; 65 seconds give 1:05.
  std::int64_t seconds = frames * FramePeriodMs() / 1000;
  std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  char text[48];
  if (h > 0)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(h),
                  static_cast<long long>(m), static_cast<long long>(s));
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(m),
                  static_cast<long long>(s));
  return text;
}

std::string Iso8601(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string DateOf(std::int64_t seconds) {
  return Iso8601(seconds).substr(0, 10);
}

}  // namespace board
