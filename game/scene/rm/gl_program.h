#pragma once

#include "platform/gl/gl.h"

namespace rm {

// Which fragment work a shader pair does. Each choice is compiled into a program of its own
// rather than switched by a uniform: a software renderer runs both sides of a branch, so a
// texture lookup behind a uniform switch would cost every untextured pixel too.
struct ShaderVariant {
  bool textured = false;
  bool dither = false;
  // Textured only: adds the highlight after the texture. Draws whose finish has no highlight
  // colour leave it out: a value fewer to interpolate per pixel, the same picture.
  bool highlight = false;
  int lights = 0;  // directional lights, 0 to kMaxDirectionalLights
  // Draws up to kMaxInstances copies of one mesh in one call, each with its own placement
  // (u_models[gl_InstanceID]); otherwise the one placement is u_model.
  bool instanced = false;
};

// The most copies of a mesh one instanced draw places.
inline constexpr int kMaxInstances = 16;

// A shader pair: per-vertex lighting (ambient, directional lights, specular), and the texture
// and ordered dither its variant asks for.
class GlProgram {
 public:
  // Compiles and links; throws rm::Error with the GL log on failure.
  explicit GlProgram(ShaderVariant variant);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint Id() const { return program_; }

  struct Uniforms {
    GLint view_projection;
    GLint model;       // instanced: the first of the array of placements
    GLint model_axes;  // instanced: none (-1), the axes come from the placements
    GLint eye;
    GLint ambient, light_direction, light_color;
    GLint material, specular, power, emissive;
    GLint lighting, texture;
  };
  const Uniforms& Locations() const { return uniforms_; }

 private:
  GLuint program_ = 0;
  Uniforms uniforms_{};
};

// Vertex layout of the mesh buffers: attribute locations and float offsets.
struct GlVertexLayout {
  static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kFinish = 4, kGlow = 5;
  static constexpr int kFloats = 19;
  static constexpr int kPositionOffset = 0, kNormalOffset = 3, kUvOffset = 6, kColorOffset = 8,
                       kFinishOffset = 12, kGlowOffset = 16;
};

}  // namespace rm
