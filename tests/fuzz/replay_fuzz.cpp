/*
 * Passes each libFuzzer input to the replay check through RunCheck.
 */
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::RunCheck(fuzz::CheckReplayFile, data, size);
}
