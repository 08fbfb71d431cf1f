#pragma once

#include <filesystem>
#include <string>

#include "fuzz_checks.h"

namespace fuzz {

// Replaces `file` by exactly `bytes`; throws CheckFailure when the harness itself cannot write.
void WriteBytes(const std::filesystem::path& file, Bytes bytes);

// The whole content of `file`; throws CheckFailure when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

// The names of everything in `folder`, sorted.
std::string ListFolder(const std::filesystem::path& folder);

}  // namespace fuzz
