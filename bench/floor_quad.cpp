/*
 * Puts all set-up in the constructor, so that DrawFrame only sets state, clears, draws a
 * four-corner strip and calls the present callback. The constructor, DrawFrame and destructor all
 * need the same GL context current, since the object names they share mean nothing in another one.
 */
#include "floor_quad.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gl/shader_program.h"

namespace bench {
namespace {

// Corners run from -1 to 1 and texture coordinates from 0 to 1: -1 * 0.5 + 0.5 = 0, and 1 * 0.5 +
// 0.5 = 1.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main() {
  v_uv = a_position * 0.5 + 0.5;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_color;
void main() { o_color = texture(u_picture, v_uv); }
)";

}  // namespace

FloorQuad::FloorQuad(int width, int height, std::function<void()> present)
    : width_(width), height_(height), present_(std::move(present)) {
  // Linking comes before the other objects are made: the destructor does not run when a
  // constructor throws, so a failure here leaves none of them behind.
  try {
    program_ = platform::gl::LinkProgram({kVertexShader}, {kFragmentShader});
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string("floor quad: ") + error.what());
  }

  // Strip order: the two triangles share the edge from bottom right to top left.
  const std::array<float, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  // A 256 x 256 picture of soft colour bands, stretched over the window.
  constexpr int kSide = 256;
  std::vector<std::uint8_t> pixels(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t* p = &pixels[(y * kSide + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      // The largest product, 255 * 255 = 65025, shifts down to 254, so it fits a byte.
      p[2] = static_cast<std::uint8_t>((x * y) >> 8);
      p[3] = 255;
    }
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // glUniform1i writes to the program in use, so it is bound first; 0 matches the texture unit
  // DrawFrame fills.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_picture"), 0);
}

FloorQuad::~FloorQuad() {
  glDeleteSamplers(1, &sampler_);
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteProgram(program_);
}

void FloorQuad::DrawFrame() {
  // Other drawing on this context may leave any state behind. The scissor test and depth mask also
  // limit glClear, so both are set before it.
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDepthMask(GL_TRUE);
  glClearColor(0.7f, 0.7f, 0.7f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_);
  glBindVertexArray(vertex_array_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindSampler(0, sampler_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  present_();
}

}  // namespace bench
