#pragma once

// The GL functions the game draws with: desktop OpenGL 3.3 core through libepoxy, or WebGL 2
// (OpenGL ES 3.0) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// OpenGL ES names the depth clear value's call for its float argument.
inline void glClearDepth(double depth) {
  glClearDepthf(static_cast<GLfloat>(depth));
}
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

// The first lines of every shader of ours: the GLSL version of the context, and for WebGL 2 the
// default precisions it asks for. One shader source serves both with this in front.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

}  // namespace platform::gl
