/*
 * Checks what the board accepts as a player's name and key, and what it stores in the key's place.
 * Names go through CheckName, which gives back either the text to keep or a NameRefusal. A key
 * arrives as 64 hex digits in a bearer header, KeyFromAuthorization picks it out, and KeyHash
 * turns it into a digest of the kind SameKeyHash compares.
 */
#include <gtest/gtest.h>

#include "board/player_key.h"
#include "board/player_name.h"
#include "board/sha256.h"

namespace {

TEST(PlayerName, PrintableNamesOfOneToTwentyFourCharactersAreKeptInNfc) {
  struct Case {
    std::string sent;
    std::string kept;  // empty: refused
  } cases[] = {
      {"frog", "frog"},
      {"Zoë the frog", "Zoë the frog"},
      {"Zoe\xCC\x88", "Zo\xC3\xAB"},      // e + combining diaeresis becomes ë
      {"<script>alert(1)</script>", ""},  // 25 characters
      {"<script>", "<script>"},           // printable: kept, and escaped wherever shown
      {std::string(24, 'x'), std::string(24, 'x')},
      {std::string(25, 'x'), ""},
      {"\xE6\xB1\xA0\xE5\xA1\x98", "\xE6\xB1\xA0\xE5\xA1\x98"},  // CJK, 2 characters of 6 bytes
      {"", ""},
      {"tab\there", ""},                                   // control
      {std::string("nul\0x", 5), ""},                      // control
      {"zero\xE2\x80\x8Bwidth", ""},                       // U+200B, format
      {"rtl\xE2\x80\xAE", ""},                             // U+202E, format
      {"private\xEE\x80\x80", ""},                         // U+E000, private use
      {"unassigned\xF0\xB0\x80\x80\xF3\xA0\x80\x80", ""},  // U+E0000 unassigned
      {"line\xE2\x80\xA8", ""},                            // U+2028, line separator
      {"bad\xC3", ""},                                     // broken UTF-8
      {"\xED\xA0\x80", ""},                                // an encoded surrogate
  };
  for (const Case& c : cases) {
    auto result = board::CheckName(c.sent);
    // An empty `kept` can stand for refusal because no case expects an accepted name to be empty.
    if (c.kept.empty()) {
      EXPECT_TRUE(std::holds_alternative<board::NameRefusal>(result)) << c.sent;
    } else {
      // Stops the test on a refusal, since std::get below would throw on the wrong alternative.
      ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.sent;
      EXPECT_EQ(std::get<std::string>(result), c.kept);
    }
  }
}

TEST(PlayerKey, OnlyABearerOfSixtyFourLowerCaseHexDigitsIsAKey) {
  const std::string key(64, 'a');
  struct Case {
    std::string header;
    bool valid;
  } cases[] = {
      {"Bearer " + key, true},
      {"Bearer " + std::string(63, 'a'), false},
      {"Bearer " + std::string(65, 'a'), false},
      {"Bearer " + std::string(64, 'A'), false},
      {"Bearer " + std::string(63, 'a') + "g", false},
      {"Basic " + key, false},
      {key, false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(board::KeyFromAuthorization(c.header).has_value(), c.valid) << c.header;
}

TEST(PlayerKey, TheBoardKeepsTheHashOfTheKeysBytesNeverTheKey) {
  // Spells the bytes 00 to 1f, two digits a byte: 64 digits for 32 bytes. KeyHash must decode them
  // first, as hashing the text itself would give another digest.
  const std::string key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  std::string bytes;
  // Appending char by char keeps the leading zero byte, at which a C string would end.
  for (int i = 0; i < 32; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(board::KeyHash(key), board::Sha256Hex(bytes));
  EXPECT_EQ(board::KeyHash(key).size(), 64u);
  EXPECT_EQ(board::KeyHash(key).find(key), std::string::npos);
}

// The expected value for KeyHash above comes from Sha256Hex itself, so these known digests are
// what ties both to real SHA-256.
TEST(Sha256, KnownDigests) {
  EXPECT_EQ(board::Sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(board::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(PlayerKey, SameKeyHashComparesWholeHashes) {
  EXPECT_TRUE(board::SameKeyHash("abcd", "abcd"));
  EXPECT_FALSE(board::SameKeyHash("abcd", "abce"));
  // A prefix is not a match: comparing over the shorter length would accept these three
  // characters.
  EXPECT_FALSE(board::SameKeyHash("abcd", "abc"));
}

}  // namespace
