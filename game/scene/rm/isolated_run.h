#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rm {

// Runs work in a child process with a bounded amount of memory and returns the bytes it
// produced. A crash or memory exhaustion in the child ends only the child: it is reported as an
// rm::Error naming what (as is an rm::Error or other exception thrown by work). The child leaves
// through _exit, so nothing of the parent's state is torn down twice.
std::vector<char> RunIsolated(const std::function<std::vector<char>()>& work,
                              const std::string& what);

}  // namespace rm
