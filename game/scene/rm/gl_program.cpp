#include "game/scene/rm/gl_program.h"

#include <string>

#include "game/scene/rm/error.h"
#include "game/scene/rm/scene_walk.h"

namespace rm {

namespace {

// Lighting per vertex in world axes: ambient, directional lights (Lambert) and a Blinn-Phong
// highlight. For flat shading the device feeds corners that carry their face's normal.
constexpr const char* kLighting = R"(
uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[MAX_LIGHTS];
uniform vec3 u_light_color[MAX_LIGHTS];
uniform vec3 u_specular;
uniform float u_power;
uniform vec3 u_emissive;
uniform bool u_lighting;

vec4 Light(vec4 base, vec3 n, vec3 world, out vec3 highlight) {
  vec3 to_eye = normalize(u_eye - world);
  vec3 diffuse = u_ambient;
  highlight = vec3(0.0);
  for (int i = 0; i < u_light_count; ++i) {
    vec3 to_light = -u_light_direction[i];
    float lambert = dot(n, to_light);
    if (lambert > 0.0) {
      diffuse += u_light_color[i] * lambert;
      if (u_power > 0.0) {
        highlight += u_light_color[i] * pow(max(dot(n, normalize(to_light + to_eye)), 0.0), u_power);
      }
    }
  }
  highlight = clamp(highlight * u_specular, 0.0, 1.0);
  return vec4(clamp(base.rgb * diffuse + u_emissive, 0.0, 1.0), base.a);
}
)";

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_model_axes;

out vec4 v_color;
out vec3 v_highlight;
out vec2 v_uv;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  gl_Position = u_view_projection * world;
  v_uv = a_uv;
  v_highlight = vec3(0.0);
  if (u_lighting) {
    v_color = Light(a_color, normalize(u_model_axes * a_normal), world.xyz, v_highlight);
  } else {
    v_color = a_color;
  }
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 v_color;
in vec3 v_highlight;
in vec2 v_uv;

uniform bool u_textured;
uniform sampler2D u_texture;
uniform bool u_dither;

out vec4 o_color;

// The 4x4 ordered dither threshold (0..15) of a pixel, from the 2x2 pattern 0 2 / 3 1 nested
// in itself; worked out with integer operations, which a software renderer runs far faster than
// a lookup in a table.
int Bayer(ivec2 pixel) {
  ivec2 fine = pixel & 1;
  ivec2 coarse = (pixel >> 1) & 1;
  int inner = ((fine.x ^ fine.y) << 1) | fine.y;
  int outer = ((coarse.x ^ coarse.y) << 1) | coarse.y;
  return inner * 4 + outer;
}

void main() {
  vec4 color = v_color;
  if (u_textured) color *= texture(u_texture, v_uv);
  color.rgb += v_highlight;
  if (u_dither) {
    color.rgb += (float(Bayer(ivec2(gl_FragCoord.xy))) + 0.5) / 16.0 / 255.0 - 0.5 / 255.0;
  }
  o_color = clamp(color, 0.0, 1.0);
}
)";

// The shaders' common first lines: the GLSL version and the number of directional lights.
constexpr const char* kPrelude = "#version 330 core\n#define MAX_LIGHTS 8\n";
static_assert(kMaxDirectionalLights == 8, "kPrelude names the number of lights");

GLuint Compile(GLenum type, const char* source, const char* what) {
  const GLuint shader = glCreateShader(type);
  const char* texts[] = {kPrelude, type == GL_VERTEX_SHADER ? kLighting : "", source};
  glShaderSource(shader, 3, texts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw Error(std::string("device: the ") + what + " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram() {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, "vertex");
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, "fragment");
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw Error(std::string("device: the shaders do not link: ") + log);
  }
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  uniforms_ = {
      at("u_view_projection"), at("u_model"),       at("u_model_axes"),      at("u_eye"),
      at("u_ambient"),         at("u_light_count"), at("u_light_direction"), at("u_light_color"),
      at("u_specular"),        at("u_power"),       at("u_emissive"),        at("u_lighting"),
      at("u_textured"),        at("u_texture"),     at("u_dither")};
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

}  // namespace rm
