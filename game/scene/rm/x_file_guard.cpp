/*
 * Scans the raw bytes of a mesh file for its numbers and refuses the file when a whole number is
 * implausible as a count. CheckDeclaredCounts picks the scanner from the format field in the
 * header, and both scanners boil the file down to one Numbers value that is then held against the
 * limits. Neither scanner knows which number is a count, so the test applies to every whole number
 * alike. The binary scanner also throws by itself when the token stream does not add up.
 */
#include "game/scene/rm/x_file_guard.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "game/scene/rm/error.h"

namespace rm {

namespace {

// Counts up to this many elements cost little memory whatever the file holds.
constexpr std::uint64_t kHarmlessCount = 65536;
// Negative whole numbers beyond this are no coordinate of any scene; as counts they wrap to
// billions.
constexpr std::uint64_t kLargestNegative = 1000000;

// Bytes 0 to 3 hold the "xof " mark, 8 to 11 the format and 12 to 15 the float width; both
// scanners start right after them.
constexpr std::size_t kHeaderSize = 16;

// Fractions add to total only, because they cannot be counts, while whole numbers also move one of
// the two extremes.
struct Numbers {
  std::uint64_t total = 0;          // every number of the file
  std::uint64_t largest = 0;        // the largest non-negative whole number
  std::uint64_t most_negative = 0;  // the magnitude of the most negative whole number
};

std::uint32_t Read32(const char* p) {
  std::uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

// Binary files are a stream of 16-bit tokens; lists carry their length.
Numbers ScanBinary(const std::vector<char>& bytes, std::size_t float_size,
                   const std::string& file) {
  Numbers numbers;
  std::size_t at = kHeaderSize;
  auto need = [&](std::uint64_t count) {
    // Comparing with the bytes left, rather than adding count to the position, cannot overflow. It
    // relies on the position never passing the end, which holds because each advance by a payload
    // follows a call of need for that size.
    if (count > bytes.size() - at) {
      throw Error("malformed mesh '" + file + "': a list runs past the end of the file");
    }
  };
  while (bytes.size() - at >= 2) {
    std::uint16_t token;
    std::memcpy(&token, bytes.data() + at, 2);
    at += 2;
    switch (token) {
      case 1:  // name
      case 2:  // string
        need(4);
        {
          const std::uint32_t length = Read32(bytes.data() + at);
          at += 4;
          need(length);
          at += length;
        }
        break;
      case 3:  // one integer
        need(4);
        numbers.total += 1;
        numbers.largest = std::max<std::uint64_t>(numbers.largest, Read32(bytes.data() + at));
        at += 4;
        break;
      case 5:  // GUID
        need(16);
        at += 16;
        break;
      case 6:  // integer list
        need(4);
        {
          const std::uint32_t count = Read32(bytes.data() + at);
          at += 4;
          // Widened before multiplying: in 32 bits a count of 1073741825 times 4 would wrap to 4
          // and pass the check.
          need(std::uint64_t{count} * 4);
          numbers.total += count;
          for (std::uint32_t i = 0; i < count; ++i, at += 4) {
            // Read as unsigned, so a negative integer shows up here as a value of at least
            // 2147483648; most_negative stays zero for binary files.
            numbers.largest = std::max<std::uint64_t>(numbers.largest, Read32(bytes.data() + at));
          }
        }
        break;
      case 7:  // float list
        need(4);
        {
          const std::uint32_t count = Read32(bytes.data() + at);
          at += 4;
          need(std::uint64_t{count} * float_size);
          numbers.total += count;
          at += std::size_t{count} * float_size;
        }
        break;
      default:
        // Punctuation, "template" and the type words carry no data; anything else means the
        // stream is out of step and the importer would read garbage as counts.
        if (!((token >= 10 && token <= 20) || token == 31 || (token >= 40 && token <= 53))) {
          // The position is already past the token, so two bytes are taken off to report where it
          // began.
          throw Error("malformed mesh '" + file + "': unknown token " + std::to_string(token) +
                      " at byte " + std::to_string(at - 2));
        }
        break;
    }
  }
  return numbers;
}

// Comments, quoted strings, text in angle brackets and names are passed over first, so digits
// inside them, as in Mesh01, do not count as numbers.
Numbers ScanText(const std::vector<char>& bytes) {
  Numbers numbers;
  const std::size_t size = bytes.size();
  std::size_t at = kHeaderSize;
  auto digit = [&](std::size_t i) {
    return i < size && std::isdigit(static_cast<unsigned char>(bytes[i]));
  };
  while (at < size) {
    const char c = bytes[at];
    if (c == '#' || (c == '/' && at + 1 < size && bytes[at + 1] == '/')) {
      while (at < size && bytes[at] != '\n') ++at;
    } else if (c == '"') {
      ++at;
      while (at < size && bytes[at] != '"') ++at;
      ++at;
    } else if (c == '<') {
      while (at < size && bytes[at] != '>') ++at;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      while (at < size && (std::isalnum(static_cast<unsigned char>(bytes[at])) ||
                           bytes[at] == '_' || bytes[at] == '-')) {
        ++at;
      }
    } else if (digit(at) || ((c == '-' || c == '+') && digit(at + 1))) {
      const bool negative = c == '-';
      if (c == '-' || c == '+') ++at;
      std::uint64_t value = 0;
      while (digit(at)) {
        // Held at 1099511627776, so a run of digits of any length cannot overflow, yet stays
        // beyond every 32-bit count.
        value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(bytes[at] - '0'),
                                        std::uint64_t{1} << 40);
        ++at;
      }
      bool whole = true;
      if (at < size && bytes[at] == '.') {
        whole = false;
        ++at;
        while (digit(at)) ++at;
      }
      if (at < size && (bytes[at] == 'e' || bytes[at] == 'E')) {
        whole = false;
        ++at;
        if (at < size && (bytes[at] == '-' || bytes[at] == '+')) ++at;
        while (digit(at)) ++at;
      }
      // For example, "-12.5e3" adds one to total and nothing else, while "-3" also raises
      // most_negative to at least 3.
      numbers.total += 1;
      if (whole && negative) numbers.most_negative = std::max(numbers.most_negative, value);
      if (whole && !negative) numbers.largest = std::max(numbers.largest, value);
      continue;
    }
    ++at;
  }
  return numbers;
}

}  // namespace

void CheckDeclaredCounts(const std::vector<char>& bytes, const std::string& file) {
  // Shorter files and those without the mark pass unchecked here. The length test also lets the
  // scanners start at byte 16 without running past the end.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "xof ", 4) != 0) return;
  const std::string format(bytes.data() + 8, 4);
  const std::string float_bits(bytes.data() + 12, 4);
  Numbers numbers;
  if (format == "txt ") {
    numbers = ScanText(bytes);
  } else if (format == "bin ") {
    numbers = ScanBinary(bytes, float_bits == "0064" ? 8 : 4, file);
  } else {
    return;  // compressed: the importer unpacks and checks it
  }
  // A file of 500 numbers may hold values up to 65536, and one of 200000 numbers values up to
  // 200000.
  const std::uint64_t limit = std::max(numbers.total, kHarmlessCount);
  if (numbers.largest > limit) {
    throw Error("malformed mesh '" + file + "': the number " + std::to_string(numbers.largest) +
                " is larger than any count the file can hold (" + std::to_string(numbers.total) +
                " numbers)");
  }
  if (numbers.most_negative > kLargestNegative) {
    throw Error("malformed mesh '" + file + "': the number -" +
                std::to_string(numbers.most_negative) + " is out of range");
  }
}

}  // namespace rm
