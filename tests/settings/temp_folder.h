/*
 * Gives each test its own folder and small helpers around one file in it, pondix.cfg. Tests write
 * with Put, run the code on File, then compare Bytes and Names.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace settings_test {

// A fresh folder per test, removed afterwards, with helpers to put and look at files in it.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "pondix_settings_XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may have removed the owner's write permission, without which the folder could not be
    // emptied.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path File() const { return folder_ / "pondix.cfg"; }

  void Put(std::string_view bytes) const {
    std::ofstream out(File(), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
  }

  // A missing file also reads as empty; Names tells the two apart.
  std::string Bytes() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path folder_;
};

}  // namespace settings_test
