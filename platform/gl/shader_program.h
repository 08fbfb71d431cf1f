#pragma once

#include <initializer_list>

#include "platform/gl/gl.h"

namespace platform::gl {

// Compiles a vertex and a fragment shader, each given as source parts joined in order, and links
// them into a program for the GL context current on this thread. Throws std::runtime_error
// saying which step failed, with the driver's log; nothing is left behind on failure.
GLuint LinkProgram(std::initializer_list<const char*> vertex,
                   std::initializer_list<const char*> fragment);

}  // namespace platform::gl
