#pragma once

#include <epoxy/gl.h>

namespace rm {

// The one shader pair: per-vertex lighting (ambient, directional lights, specular), optional
// texture, optional ordered dither.
class GlProgram {
 public:
  // Compiles and links; throws rm::Error with the GL log on failure.
  GlProgram();
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint Id() const { return program_; }

  struct Uniforms {
    GLint view_projection, model, model_axes, eye;
    GLint ambient, light_count, light_direction, light_color;
    GLint specular, power, emissive;
    GLint lighting, textured, texture, dither;
  };
  const Uniforms& Locations() const { return uniforms_; }

 private:
  GLuint program_ = 0;
  Uniforms uniforms_{};
};

// Vertex layout of the mesh buffers: attribute locations and float offsets.
struct GlVertexLayout {
  static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
  static constexpr int kFloats = 12;
  static constexpr int kPositionOffset = 0, kNormalOffset = 3, kUvOffset = 6, kColorOffset = 8;
};

}  // namespace rm
