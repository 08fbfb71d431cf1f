#pragma once

#include <epoxy/gl.h>

#include <functional>

namespace bench {

// The least a frame can cost on a GL device: clear colour and depth, draw one textured quad over
// the whole window with bilinear filtering, show the frame. Needs a current GL 3.3 core context;
// leaves its own program, vertex array, texture and sampler bound.
class FloorQuad {
 public:
  FloorQuad(int width, int height, std::function<void()> present);
  ~FloorQuad();
  FloorQuad(const FloorQuad&) = delete;
  FloorQuad& operator=(const FloorQuad&) = delete;

  void DrawFrame();

 private:
  int width_;
  int height_;
  std::function<void()> present_;
  GLuint program_ = 0;
  GLuint vertex_array_ = 0;
  GLuint buffer_ = 0;
  GLuint texture_ = 0;
  GLuint sampler_ = 0;
};

}  // namespace bench
