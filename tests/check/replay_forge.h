#pragma once

#include <string>

#include "platform/replay/replay_data.h"

namespace check_test {

// Writes `replay` as a replay file again, record by record, as the game writes one: forgeries
// are a read file, changed, written back.
std::string EncodeReplay(const replay::Replay& replay);

}  // namespace check_test
