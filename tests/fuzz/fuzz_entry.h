#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz_checks.h"

namespace fuzz {

// Runs one check with a scratch folder inside the current directory (the fuzz run gives each
// target its own, holding the pictures meshes may name). A broken promise aborts, which the fuzzer
// records as a crash with the input that caused it; any other exception escaping the code under
// test ends the process the same way.
inline int RunCheck(void (*check)(Bytes, const std::filesystem::path&), const std::uint8_t* data,
                    std::size_t size) {
  try {
    const auto scratch = std::filesystem::current_path() / "scratch";
    std::filesystem::create_directories(scratch);
    check(Bytes(data, size), scratch);
  } catch (const CheckFailure& failure) {
    std::fprintf(stderr, "check failed: %s\n", failure.what.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace fuzz
