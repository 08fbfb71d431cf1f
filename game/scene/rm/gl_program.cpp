#include "game/scene/rm/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/scene/rm/error.h"
#include "game/scene/rm/scene_walk.h"
#include "platform/gl/shader_program.h"

namespace rm {

namespace {

// Lighting per vertex in world axes: ambient, directional lights (Lambert) and a Blinn-Phong
// highlight. The number of directional lights is built into the program (LIGHTS): a loop of
// fixed length is unrolled, where one bounded by a uniform costs a software renderer's vertex
// stage about a third of its time. For flat shading the device feeds corners that carry their
// face's normal. Each vertex carries its group's finish (highlight colour, sharpness, glow), so a
// mesh whose groups differ only in finish is drawn in one call; a material set on the mesh replaces
// the highlight and adds its glow (u_material).
constexpr const char* kLighting = R"(
uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform vec3 u_light_direction[LIGHT_SLOTS];
uniform vec3 u_light_color[LIGHT_SLOTS];
uniform bool u_material;
uniform vec3 u_specular;
uniform float u_power;
uniform vec3 u_emissive;
uniform bool u_lighting;

vec4 Light(vec4 base, vec3 n, vec3 world, vec4 finish, vec3 glow, out vec3 highlight) {
  vec3 specular = u_material ? u_specular : finish.rgb;
  float power = u_material ? u_power : finish.a;
  vec3 to_eye = normalize(u_eye - world);
  vec3 diffuse = u_ambient;
  highlight = vec3(0.0);
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 to_light = -u_light_direction[i];
    float lambert = dot(n, to_light);
    if (lambert > 0.0) {
      diffuse += u_light_color[i] * lambert;
      if (power > 0.0) {
        highlight += u_light_color[i] * pow(max(dot(n, normalize(to_light + to_eye)), 0.0), power);
      }
    }
  }
  highlight = clamp(highlight * specular, 0.0, 1.0);
  return vec4(clamp(base.rgb * diffuse + (glow + u_emissive), 0.0, 1.0), base.a);
}
)";

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_finish;  // highlight colour and sharpness
layout(location = 5) in vec3 a_glow;

uniform mat4 u_view_projection;
#ifdef INSTANCED
// The axes are the placement's upper left 3x3, as u_model_axes holds them for a single copy.
uniform mat4 u_models[MAX_INSTANCES];
#define MODEL u_models[gl_InstanceID]
#define MODEL_AXES mat3(u_models[gl_InstanceID])
#else
uniform mat4 u_model;
uniform mat3 u_model_axes;
#define MODEL u_model
#define MODEL_AXES u_model_axes
#endif

out vec4 v_color;
#ifdef TEXTURED
#ifdef HIGHLIGHT
out vec3 v_highlight;  // added after the texture, so the highlight stays white on any picture
#endif
out vec2 v_uv;
#endif

void main() {
  vec4 world = MODEL * vec4(a_position, 1.0);
  gl_Position = u_view_projection * world;
  vec3 highlight = vec3(0.0);
  if (u_lighting) {
    v_color = Light(a_color, normalize(MODEL_AXES * a_normal), world.xyz, a_finish, a_glow,
                    highlight);
  } else {
    v_color = a_color;
  }
#ifdef TEXTURED
  v_uv = a_uv;
#ifdef HIGHLIGHT
  v_highlight = highlight;
#endif
#else
  // Untextured, the sum can be made here: it interpolates to the same colours, and each pixel
  // has one value fewer to interpolate.
  v_color.rgb += highlight;
#endif
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 v_color;
#ifdef TEXTURED
#ifdef HIGHLIGHT
in vec3 v_highlight;
#endif
in vec2 v_uv;
#endif

uniform sampler2D u_texture;

out vec4 o_color;

#ifdef DITHER
// The 4x4 ordered dither threshold (0..15) of a pixel, from the 2x2 pattern 0 2 / 3 1 nested
// in itself (the fine pattern's value times 4 plus the coarse one's); worked out with integer
// operations, which a software renderer runs far faster than a lookup in a table. A pattern's
// value is twice the low bit of x ^ y plus the low bit of y, so x ^ y serves both levels.
int Bayer(ivec2 pixel) {
  int across = pixel.x ^ pixel.y;
  return ((across & 1) << 3) | ((pixel.y & 1) << 2) | (across & 2) | ((pixel.y >> 1) & 1);
}
#endif

void main() {
  vec4 color = v_color;
#ifdef TEXTURED
  color *= texture(u_texture, v_uv);
#ifdef HIGHLIGHT
  color.rgb += v_highlight;
#endif
#endif
#ifdef DITHER
  color.rgb += (float(Bayer(ivec2(gl_FragCoord.xy))) + 0.5) / 16.0 / 255.0 - 0.5 / 255.0;
#endif
  // The window's colour buffer holds 0..1 and clamps what is written (also before blending), so
  // the shader does not.
  o_color = color;
}
)";

// The shaders' common first lines: the GLSL version of the context, the number of directional
// lights (and of array slots for them, at least one) and the variant's choices.
std::string Prelude(ShaderVariant variant) {
  const int lights = std::clamp(variant.lights, 0, kMaxDirectionalLights);
  std::string prelude = std::string(platform::gl::kShaderVersion) + "#define LIGHTS " +
                        std::to_string(lights) + "\n#define LIGHT_SLOTS " +
                        std::to_string(std::max(lights, 1)) + "\n";
  if (variant.textured) prelude += "#define TEXTURED\n";
  if (variant.dither) prelude += "#define DITHER\n";
  if (variant.highlight) prelude += "#define HIGHLIGHT\n";
  if (variant.instanced)
    prelude += "#define INSTANCED\n#define MAX_INSTANCES " + std::to_string(kMaxInstances) + "\n";
  return prelude;
}

}  // namespace

GlProgram::GlProgram(ShaderVariant variant) {
  const std::string prelude = Prelude(variant);
  try {
    program_ = platform::gl::LinkProgram({prelude.c_str(), kLighting, kVertexShader},
                                         {prelude.c_str(), kFragmentShader});
  } catch (const std::runtime_error& error) {
    throw Error(std::string("device: ") + error.what());
  }
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  uniforms_ = {at("u_view_projection"),
               at(variant.instanced ? "u_models" : "u_model"),
               variant.instanced ? -1 : at("u_model_axes"),
               at("u_eye"),
               at("u_ambient"),
               at("u_light_direction"),
               at("u_light_color"),
               at("u_material"),
               at("u_specular"),
               at("u_power"),
               at("u_emissive"),
               at("u_lighting"),
               at("u_texture")};
  if (variant.textured) {
    glUseProgram(program_);
    glUniform1i(uniforms_.texture, 0);
  }
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

}  // namespace rm
