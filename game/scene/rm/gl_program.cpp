#include "game/scene/rm/gl_program.h"

#include <string>

#include "game/scene/rm/error.h"
#include "game/scene/rm/scene_walk.h"

namespace rm {

namespace {

// Lighting happens per vertex in world axes. Flat shading lights each corner with the face's
// normal and takes the provoking corner's result for the whole face.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_face_normal;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;

uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_model_axes;
uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[MAX_LIGHTS];
uniform vec3 u_light_color[MAX_LIGHTS];
uniform vec3 u_specular;
uniform float u_power;
uniform vec3 u_emissive;
uniform bool u_lighting;
uniform bool u_flat;

out vec4 v_color;
flat out vec4 v_flat_color;
out vec3 v_highlight;
flat out vec3 v_flat_highlight;
out vec2 v_uv;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  gl_Position = u_view_projection * world;
  v_uv = a_uv;
  vec4 color = a_color;
  vec3 highlight = vec3(0.0);
  if (u_lighting) {
    vec3 n = normalize(u_model_axes * (u_flat ? a_face_normal : a_normal));
    vec3 to_eye = normalize(u_eye - world.xyz);
    vec3 diffuse = u_ambient;
    for (int i = 0; i < u_light_count; ++i) {
      vec3 to_light = -u_light_direction[i];
      float lambert = dot(n, to_light);
      if (lambert > 0.0) {
        diffuse += u_light_color[i] * lambert;
        if (u_power > 0.0) {
          float facing = max(dot(n, normalize(to_light + to_eye)), 0.0);
          highlight += u_light_color[i] * pow(facing, u_power);
        }
      }
    }
    color.rgb = clamp(a_color.rgb * diffuse + u_emissive, 0.0, 1.0);
    highlight = clamp(highlight * u_specular, 0.0, 1.0);
  }
  v_color = color;
  v_flat_color = color;
  v_highlight = highlight;
  v_flat_highlight = highlight;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 v_color;
flat in vec4 v_flat_color;
in vec3 v_highlight;
flat in vec3 v_flat_highlight;
in vec2 v_uv;

uniform bool u_flat;
uniform bool u_textured;
uniform sampler2D u_texture;
uniform bool u_dither;

out vec4 o_color;

// 4x4 ordered dither thresholds.
const float kBayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                   3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);

void main() {
  vec4 color = u_flat ? v_flat_color : v_color;
  if (u_textured) color *= texture(u_texture, v_uv);
  color.rgb += u_flat ? v_flat_highlight : v_highlight;
  if (u_dither) {
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    color.rgb += (kBayer[cell.y * 4 + cell.x] + 0.5) / 16.0 / 255.0 - 0.5 / 255.0;
  }
  o_color = clamp(color, 0.0, 1.0);
}
)";

GLuint Compile(GLenum type, const std::string& source, const char* what) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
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
  std::string vertex = kVertexShader;
  const std::string marker = "MAX_LIGHTS";
  vertex.replace(vertex.find(marker), marker.size(), std::to_string(kMaxDirectionalLights));
  vertex.replace(vertex.find(marker), marker.size(), std::to_string(kMaxDirectionalLights));
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, "vertex");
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
  uniforms_ = {at("u_view_projection"),
               at("u_model"),
               at("u_model_axes"),
               at("u_eye"),
               at("u_ambient"),
               at("u_light_count"),
               at("u_light_direction"),
               at("u_light_color"),
               at("u_specular"),
               at("u_power"),
               at("u_emissive"),
               at("u_lighting"),
               at("u_flat"),
               at("u_textured"),
               at("u_texture"),
               at("u_dither")};
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

}  // namespace rm
