#pragma once

#include <string>
#include <vector>

namespace rm {

// The .x importer sizes its arrays from the counts a file declares before it reads the elements,
// so a damaged count of a few billion exhausts the memory of the machine. This check refuses a
// file whose whole numbers cannot be counts of what the file holds: above every number the file
// contains (and above 65536, so large coordinates or times stay allowed), or a negative number
// beyond any plausible coordinate. Throws rm::Error naming the file.
void CheckDeclaredCounts(const std::vector<char>& bytes, const std::string& file);

}  // namespace rm
