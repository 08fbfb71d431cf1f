/*
 * Turns a false condition into a thrown CheckFailure with its message.
 */
#include "fuzz_checks.h"

namespace fuzz {

void Require(bool holds, const std::string& what) {
  if (!holds) throw CheckFailure{what};
}

}  // namespace fuzz
