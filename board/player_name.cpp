/*
 * Checks a name given as UTF-8 and returns it in Unicode's composed form (NFC), or a refusal
 * worded for the player. The text is converted to UTF-16 for ICU, normalized, checked character by
 * character and converted back. Callers should keep the returned string, not their input, since
 * the two can differ in bytes.
 */
#include "board/player_name.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <vector>

namespace board {
namespace {

// Counts code points after normalization, not bytes. The early size test derives from it: 4 * 4 *
// 24 = 384 bytes.
constexpr int kMaxCharacters = 24;

bool Printable(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::variant<std::string, NameRefusal> CheckName(std::string_view utf8) {
  if (utf8.empty()) return NameRefusal{"Please give a name for the board."};
  // A name is short: anything much longer than 24 characters can be refused unread.
  if (utf8.size() > 4 * 4 * kMaxCharacters)
    return NameRefusal{"A name on the board has at most 24 characters."};

  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // The first call only measures: with no buffer, ICU reports an overflow and sets `length`. That
  // counts as a failure in ICU, so it is let through explicitly, and `status` must be reset before
  // the real conversion.
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
    return NameRefusal{"The name is not valid UTF-8 text."};
  std::vector<UChar> text(length + 1);
  status = U_ZERO_ERROR;
  u_strFromUTF8(text.data(), length + 1, &length, utf8.data(), static_cast<int32_t>(utf8.size()),
                &status);
  if (U_FAILURE(status)) return NameRefusal{"The name is not valid UTF-8 text."};

  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return NameRefusal{"The board cannot read names just now."};
  // Normalizing can lengthen text, so the buffer is larger than the input.
  std::vector<UChar> normal(4 * length + 4);
  int32_t normal_length = unorm2_normalize(nfc, text.data(), length, normal.data(),
                                           static_cast<int32_t>(normal.size()), &status);
  if (U_FAILURE(status)) return NameRefusal{"The name is not valid Unicode text."};

  int characters = 0;
  for (int32_t i = 0; i < normal_length;) {
    UChar32 c;
    U16_NEXT(normal.data(), i, normal_length, c);
    if (!Printable(c))
      return NameRefusal{
          "A name may hold only printable characters (no control, format or private-use "
          "characters)."};
    // An "e" followed by a combining acute accent has become one code point by now and counts
    // once.
    ++characters;
  }
  if (characters > kMaxCharacters)
    return NameRefusal{"A name on the board has at most 24 characters."};

  std::string out(4 * normal_length + 1, '\0');
  int32_t out_length = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &out_length, normal.data(),
              normal_length, &status);
  if (U_FAILURE(status)) return NameRefusal{"The name is not valid Unicode text."};
  out.resize(out_length);
  return out;
}

}  // namespace board
