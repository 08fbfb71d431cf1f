#include "game/scene/rm/gl_renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#endif

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <string>
#include <utility>

#include "game/scene/rm/error.h"

namespace rm {

namespace {

// Drops GL objects of meshes and textures that no longer exist after this many frames.
constexpr std::uint64_t kSweepInterval = 600;

// Checks the context before any GL call that needs one: epoxy reports version 0 without one. In
// the browser the page makes the WebGL 2 context current before any device is made.
void RequireContext() {
#ifdef __EMSCRIPTEN__
  if (emscripten_webgl_get_current_context() == 0)
    throw Error("device: no WebGL context is current");
#else
  if (!epoxy_is_desktop_gl()) throw Error("device: the current GL context is not desktop OpenGL");
  const int version = epoxy_gl_version();
  if (version == 0) throw Error("device: no OpenGL context is current");
  if (version < 33) {
    throw Error("device: OpenGL 3.3 or later is needed, the current context offers " +
                std::to_string(version / 10) + "." + std::to_string(version % 10));
  }
#endif
}

// The projection of a camera looking along its +z: the view's half-height at distance d is
// field * d; depth front..back maps to -1..1. Handedness is kept, so faces clockwise on the
// screen stay clockwise in window coordinates.
glm::mat4 ViewProjection(const ViewSetup& view) {
  const double aspect = static_cast<double>(view.width) / view.height;
  const double n = view.front, f = view.back;
  glm::dmat4 projection(0.0);
  projection[0][0] = 1.0 / (view.field * aspect);
  projection[1][1] = 1.0 / view.field;
  projection[2][2] = (f + n) / (f - n);
  projection[2][3] = 1.0;
  projection[3][2] = -2.0 * f * n / (f - n);
  const glm::dmat3 to_camera = glm::transpose(view.camera.axes);
  glm::dmat4 camera(to_camera);
  camera[3] = glm::dvec4(-(to_camera * view.camera.origin), 1.0);
  return glm::mat4(projection * camera);
}

// True when a mesh's bounding sphere (centre in world axes, radius r) lies wholly outside the
// view: it is not drawn.
bool OutsideView(const ViewSetup& view, const glm::dvec3& centre, double r) {
  const glm::dvec3 seen = glm::transpose(view.camera.axes) * (centre - view.camera.origin);
  if (seen.z + r < view.front || seen.z - r > view.back) return true;
  // Side planes through the eye: |x| <= half_width * z, |y| <= field * z, as unit normals.
  const double half_height = view.field;
  const double half_width = view.field * view.width / view.height;
  const double across = std::sqrt(1 + half_width * half_width);
  const double up = std::sqrt(1 + half_height * half_height);
  return (seen.x - half_width * seen.z) / across > r ||
         (-seen.x - half_width * seen.z) / across > r || (seen.y - half_height * seen.z) / up > r ||
         (-seen.y - half_height * seen.z) / up > r;
}

void SetColor(GLint location, const Color& color) {
  glUniform3f(location, color.r, color.g, color.b);
}

// A face's corners and the direction of its front (faces are wound clockwise seen from their
// front), its length twice the face's area.
struct FaceCorners {
  glm::vec3 a, b, c;
  glm::vec3 Front() const { return glm::cross(b - a, c - a); }
};

bool IsBlack(const Color& color) {
  return color.r == 0 && color.g == 0 && color.b == 0;
}

// True when a group's faces may show a highlight: their finish (or the mesh's material, which
// replaces it) has a highlight colour and sharpness.
bool HasHighlight(const MeshBuilder& mesh, const MeshGroup& group) {
  if (const Material* material = mesh.GetMaterial().get())
    return !IsBlack(material->Specular()) && material->Power() > 0;
  return !IsBlack(group.specular) && group.power > 0;
}

FaceCorners CornersOf(const MeshData& data, const MeshFace& face) {
  auto corner = [&](int k) { return glm::vec3(ToGlm(data.vertices[face.v[k]].position)); };
  return {corner(0), corner(1), corner(2)};
}

}  // namespace

GlRenderer::GlRenderer(Device::Present present) : present_((RequireContext(), std::move(present))) {
  glGenSamplers(1, &nearest_sampler_);
  glGenSamplers(1, &linear_sampler_);
  for (GLuint sampler : {nearest_sampler_, linear_sampler_}) {
    const GLint filter = sampler == nearest_sampler_ ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    glDeleteSamplers(1, &nearest_sampler_);
    glDeleteSamplers(1, &linear_sampler_);
    throw Error("device: GL error " + std::to_string(error) + " while setting up");
  }
}

GlRenderer::~GlRenderer() {
  for (auto& [key, buffers] : meshes_) Release(buffers);
  for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
  glDeleteSamplers(1, &nearest_sampler_);
  glDeleteSamplers(1, &linear_sampler_);
}

void GlRenderer::Clear(const ViewSetup& view, int flags, const Color& background) {
  GLbitfield bits = 0;
  if (flags & 1) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & 2) bits |= GL_DEPTH_BUFFER_BIT;
  if (bits == 0) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.x, view.device_height - view.y - view.height, view.width, view.height);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

const GlRenderer::Geometry& GlRenderer::Buffers(const std::shared_ptr<MeshBuilder>& mesh,
                                                bool faceted) {
  MeshBuffers& buffers = meshes_[mesh.get()];
  // A new mesh at the address of one that no longer exists starts from scratch.
  if (buffers.owner.expired() || buffers.owner.lock() != mesh) {
    buffers.owner = mesh;
    buffers.smooth.version = buffers.faceted.version = kNotFilled;
  }
  Geometry& geometry = faceted ? buffers.faceted : buffers.smooth;
  if (geometry.vao == 0) {
    glGenVertexArrays(1, &geometry.vao);
    glGenBuffers(1, &geometry.vbo);
    glGenBuffers(1, &geometry.ebo);
    glBindVertexArray(geometry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.ebo);
    using L = GlVertexLayout;
    const GLsizei stride = L::kFloats * sizeof(float);
    auto attribute = [stride](GLuint location, GLint size, int offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attribute(L::kPosition, 3, L::kPositionOffset);
    attribute(L::kNormal, 3, L::kNormalOffset);
    attribute(L::kUv, 2, L::kUvOffset);
    attribute(L::kColor, 4, L::kColorOffset);
    attribute(L::kFinish, 4, L::kFinishOffset);
    attribute(L::kGlow, 3, L::kGlowOffset);
  }
  if (geometry.version != mesh->GeometryVersion()) {
    glBindVertexArray(geometry.vao);
    if (faceted) {
      FillFaceted(geometry, *mesh);
    } else {
      FillSmooth(geometry, *mesh);
    }
    Upload(geometry);
    geometry.faces_inward = FacesInward(*mesh);
    geometry.version = mesh->GeometryVersion();
    ++stats_->buffer_fills;
  }
  return geometry;
}

namespace {

// Replaces a buffer's content, growing it only when the new content does not fit.
void Replace(GLenum target, const void* data, GLsizeiptr bytes, GLsizeiptr& capacity) {
  if (bytes > capacity) {
    glBufferData(target, bytes, data, GL_STATIC_DRAW);
    capacity = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target, 0, bytes, data);
  }
}

Color ColourOf(const MeshData& data, std::uint32_t vertex, std::uint32_t group) {
  return data.vertex_colors.empty() ? data.groups[group].diffuse : data.vertex_colors[vertex];
}

// True when a vertex shared by faces of two groups looks the same in both: the same colour and
// the same finish.
bool SameVertexLook(const MeshData& data, std::uint32_t vertex, std::uint32_t a, std::uint32_t b) {
  if (a == b) return true;
  const MeshGroup& first = data.groups[a];
  const MeshGroup& second = data.groups[b];
  return ColourOf(data, vertex, a) == ColourOf(data, vertex, b) &&
         first.specular == second.specular && first.power == second.power &&
         first.emissive == second.emissive;
}

}  // namespace

void GlRenderer::Upload(Geometry& geometry) {
  glBindBuffer(GL_ARRAY_BUFFER, geometry.vbo);
  Replace(GL_ARRAY_BUFFER, staging_.data(),
          static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), geometry.vertex_capacity);
  Replace(GL_ELEMENT_ARRAY_BUFFER, staging_indices_.data(),
          static_cast<GLsizeiptr>(staging_indices_.size() * sizeof(std::uint32_t)),
          geometry.index_capacity);
}

namespace {

void WriteVertex(float* out, const MeshVertex& v, const Vector& normal, const Color& color,
                 const MeshGroup& group) {
  const Color& s = group.specular;
  const Color& e = group.emissive;
  const float values[GlVertexLayout::kFloats] = {
      v.position.x, v.position.y, v.position.z, normal.x, normal.y, normal.z, v.u,
      v.v,          color.r,      color.g,      color.b,  color.a,  s.r,      s.g,
      s.b,          group.power,  e.r,          e.g,      e.b};
  std::copy(std::begin(values), std::end(values), out);
}

}  // namespace

// Starts the ranges of the groups from the number of corners of each: the opaque groups first,
// in group order, then the see-through ones. A group is see-through when its colour or the colour
// of any of its corners is. Opaque groups lie one after the other, so any run of them with one
// texture is drawn in one call, in group order.
void GlRenderer::StartRanges(Geometry& geometry, const MeshData& data) {
  geometry.ranges.assign(data.groups.size(), Range{});
  for (std::size_t g = 0; g < data.groups.size(); ++g)
    geometry.ranges[g].blended = data.groups[g].diffuse.a < 1.0f;
  for (const MeshFace& face : data.faces) {
    Range& range = geometry.ranges[face.group];
    range.count += 3;
    for (std::uint32_t index : face.v)
      if (ColourOf(data, index, face.group).a < 1.0f) range.blended = true;
  }
  geometry.order.clear();
  for (const bool blended : {false, true})
    for (std::size_t g = 0; g < data.groups.size(); ++g)
      if (geometry.ranges[g].blended == blended) geometry.order.push_back(g);
  std::size_t first = 0;
  for (std::size_t g : geometry.order) {
    geometry.ranges[g].first = first;
    first += static_cast<std::size_t>(geometry.ranges[g].count);
  }
}

// The vertices once, with their normals, and the faces as indices grouped by material. A vertex
// shared by faces of materials with different colours is written once per colour.
void GlRenderer::FillSmooth(Geometry& geometry, const MeshBuilder& mesh) {
  const MeshData& data = mesh.Data();
  constexpr std::uint32_t kUnused = ~0u;
  std::vector<std::uint32_t> owner(data.vertices.size(), kUnused);          // group giving the look
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> copies;  // (vertex, group)
  std::vector<std::pair<std::uint32_t, std::uint32_t>> extra;
  for (const MeshFace& face : data.faces) {
    for (std::uint32_t index : face.v) {
      if (owner[index] == kUnused) owner[index] = face.group;
      if (!SameVertexLook(data, index, owner[index], face.group)) {
        const auto key = std::pair(index, face.group);
        if (!copies.contains(key)) {
          copies.emplace(key, static_cast<std::uint32_t>(data.vertices.size() + extra.size()));
          extra.push_back(key);
        }
      }
    }
  }
  staging_.resize((data.vertices.size() + extra.size()) * GlVertexLayout::kFloats);
  float* out = staging_.data();
  for (std::uint32_t i = 0; i < data.vertices.size(); ++i, out += GlVertexLayout::kFloats) {
    const std::uint32_t group = owner[i] == kUnused ? 0 : owner[i];
    WriteVertex(out, data.vertices[i], data.vertices[i].normal, ColourOf(data, i, group),
                data.groups[group]);
  }
  for (const auto& [index, group] : extra) {
    WriteVertex(out, data.vertices[index], data.vertices[index].normal,
                ColourOf(data, index, group), data.groups[group]);
    out += GlVertexLayout::kFloats;
  }
  geometry.indexed = true;
  StartRanges(geometry, data);
  staging_indices_.resize(data.faces.size() * 3);
  std::vector<std::size_t> next(data.groups.size());
  for (std::size_t g = 0; g < data.groups.size(); ++g) next[g] = geometry.ranges[g].first;
  for (const MeshFace& face : data.faces) {
    for (std::uint32_t index : face.v) {
      std::uint32_t drawn = index;
      if (owner[index] != face.group) {
        const auto copy = copies.find(std::pair(index, face.group));
        if (copy != copies.end()) drawn = copy->second;
      }
      staging_indices_[next[face.group]++] = drawn;
    }
  }
}

// Every face's three corners in group order, each carrying the face's normal: lit per vertex,
// the face comes out evenly shaded.
void GlRenderer::FillFaceted(Geometry& geometry, const MeshBuilder& mesh) {
  const MeshData& data = mesh.Data();
  geometry.indexed = false;
  StartRanges(geometry, data);
  staging_.resize(data.faces.size() * 3 * GlVertexLayout::kFloats);
  staging_indices_.clear();
  std::vector<std::size_t> next(data.groups.size());
  for (std::size_t g = 0; g < data.groups.size(); ++g) next[g] = geometry.ranges[g].first;
  for (const MeshFace& face : data.faces) {
    glm::vec3 n = CornersOf(data, face).Front();
    if (glm::length(n) > 0) n = glm::normalize(n);
    for (std::uint32_t index : face.v) {
      WriteVertex(staging_.data() + next[face.group]++ * GlVertexLayout::kFloats,
                  data.vertices[index], {n.x, n.y, n.z}, ColourOf(data, index, face.group),
                  data.groups[face.group]);
    }
  }
}

// True when every face with an area has its front toward the bounding sphere's centre.
bool GlRenderer::FacesInward(const MeshBuilder& mesh) {
  const MeshData& data = mesh.Data();
  const Sphere& bounds = mesh.GetBoundingSphere();
  const glm::vec3 centre(ToGlm(bounds.center));
  bool any = false;
  for (const MeshFace& face : data.faces) {
    const FaceCorners corners = CornersOf(data, face);
    const glm::vec3 front = corners.Front();
    if (glm::length(front) == 0) continue;
    if (glm::dot(front, (corners.a + corners.b + corners.c) / 3.0f - centre) >= 0) return false;
    any = true;
  }
  return any;
}

GLuint GlRenderer::TextureId(const std::shared_ptr<Texture>& texture) {
  TextureObject& object = textures_[texture.get()];
  if (object.id != 0 && object.owner.lock() == texture) return object.id;
  if (object.id == 0) glGenTextures(1, &object.id);
  object.owner = texture;
  glBindTexture(GL_TEXTURE_2D, object.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Row 0 is the top of the picture and lands at texture coordinate v = 0, as .x files expect.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->Pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  ++stats_->texture_uploads;
  return object.id;
}

void GlRenderer::SetFrameUniforms(const GlProgram& program) {
  const auto& u = program.Locations();
  const SceneLights& lights = walk_.Lights();
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(frame_.view_projection));
  glUniform3fv(u.eye, 1, glm::value_ptr(frame_.eye));
  glUniform3fv(u.ambient, 1, glm::value_ptr(lights.ambient));
  if (lights.directional_count > 0) {
    glUniform3fv(u.light_direction, lights.directional_count, glm::value_ptr(lights.direction[0]));
    glUniform3fv(u.light_color, lights.directional_count, glm::value_ptr(lights.color[0]));
  }
  glUniform1i(u.lighting, frame_.lighting);
}

namespace {

// An item's placement as the shaders take it.
struct ModelMatrices {
  glm::mat4 model;
  glm::mat3 axes;
};

ModelMatrices ModelOf(const DrawItem& item) {
  glm::dmat4 model(item.world.axes);
  model[3] = glm::dvec4(item.world.origin, 1.0);
  return {glm::mat4(model), glm::mat3(item.world.axes)};
}

}  // namespace

bool GlRenderer::OneCall(const Geometry& geometry, const std::vector<MeshGroup>& groups) {
  const Texture* texture = nullptr;
  bool first = true;
  for (std::size_t g : geometry.order) {
    if (geometry.ranges[g].count == 0) continue;
    if (geometry.ranges[g].blended) return false;
    if (!first && groups[g].texture.get() != texture) return false;
    texture = groups[g].texture.get();
    first = false;
  }
  return !first;
}

GlRenderer::Slot& GlRenderer::UseProgram(const ShaderVariant& variant, const DrawItem* item) {
  const std::size_t choice = (variant.textured ? 1 : 0) + (variant.dither ? 2 : 0) +
                             (variant.highlight ? 4 : 0) + (variant.instanced ? 8 : 0);
  Slot& slot = programs_[static_cast<std::size_t>(variant.lights)][choice];
  // Compiled when first needed: a game uses only the variants of its dither setting, and its
  // lights stay the same.
  if (slot.program == nullptr) slot.program = std::make_unique<GlProgram>(variant);
  const GlProgram& program = *slot.program;
  glUseProgram(program.Id());  // GL does nothing when the program is in use already
  if (slot.frame != frames_) {
    SetFrameUniforms(program);
    slot.frame = frames_;
    slot.placed = nullptr;
    slot.material.set = false;
  }
  if (item != nullptr && slot.placed != item) {
    const auto& u = program.Locations();
    const ModelMatrices m = ModelOf(*item);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(m.model));
    glUniformMatrix3fv(u.model_axes, 1, GL_FALSE, glm::value_ptr(m.axes));
    slot.placed = item;
  }
  return slot;
}

void GlRenderer::SetMaterial(Slot& slot, const Material* material) {
  const Material none(0);  // black highlight and glow: the vertices' own finish stands
  const bool on = material != nullptr;
  const Material& set = on ? *material : none;
  MaterialUniforms& held = slot.material;
  if (held.set && held.on == on && held.specular == set.Specular() && held.power == set.Power() &&
      held.emissive == set.Emissive()) {
    return;
  }
  const auto& u = slot.program->Locations();
  glUniform1i(u.material, on);
  SetColor(u.specular, set.Specular());
  glUniform1f(u.power, set.Power());
  SetColor(u.emissive, set.Emissive());
  held = {true, on, set.Specular(), set.Power(), set.Emissive()};
}

void GlRenderer::DrawGroups(const DrawItem& item, const Geometry& geometry, std::size_t first,
                            std::size_t last, const DrawSettings& settings, RenderStats& stats,
                            const std::vector<const DrawItem*>* copies) {
  const MeshBuilder& mesh = **item.mesh;
  const std::vector<MeshGroup>& groups = mesh.Data().groups;
  const Range& range = geometry.ranges[geometry.order[first]];
  const Range& end = geometry.ranges[geometry.order[last - 1]];
  const GLsizei count = static_cast<GLsizei>(end.first - range.first) + end.count;
  const MeshGroup& look = groups[geometry.order[first]];
  const Texture* texture = look.texture.get();
  bool highlight = false;
  for (std::size_t k = first; k < last && !highlight; ++k)
    highlight = HasHighlight(mesh, groups[geometry.order[k]]);
  const ShaderVariant variant{.textured = texture != nullptr,
                              .dither = dither_,
                              .highlight = texture != nullptr && highlight,
                              .lights = walk_.Lights().directional_count,
                              .instanced = copies != nullptr};
  Slot& slot = UseProgram(variant, copies != nullptr ? nullptr : &item);
  SetMaterial(slot, mesh.GetMaterial().get());
  GLsizei instances = 1;
  if (copies != nullptr) {
    std::array<glm::mat4, kMaxInstances> models;
    instances = static_cast<GLsizei>(std::min<std::size_t>(copies->size(), kMaxInstances));
    for (GLsizei i = 0; i < instances; ++i) {
      models[static_cast<std::size_t>(i)] = ModelOf(*(*copies)[static_cast<std::size_t>(i)]).model;
    }
    const auto& u = slot.program->Locations();
    glUniformMatrix4fv(u.model, instances, GL_FALSE, glm::value_ptr(models[0]));
  }
  if (texture != nullptr) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(look.texture));
    const bool smooth = settings.texture_quality == 1 || texture->Smoothing();
    glBindSampler(0, smooth ? linear_sampler_ : nearest_sampler_);
  }
  if (geometry.indexed) {
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)),
                            instances);
  } else {
    glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(range.first), count, instances);
  }
  stats.faces_drawn += count / 3 * instances;
  ++stats.draw_calls;
}

void GlRenderer::Render(const ViewSetup& view, const DrawSettings& settings, const Frame& root,
                        RenderStats& stats) {
  stats_ = &stats;
  ++frames_;
  walk_.Collect(root, view.camera);
  glViewport(view.x, view.device_height - view.y - view.height, view.width, view.height);
  dither_ = settings.dither != 0;
  frame_ = {ViewProjection(view), glm::vec3(view.camera.origin),
            (settings.quality & kLightOn) != 0};
  const bool faceted = (settings.quality & 3) == kShadeFlat;
  const int fill = settings.quality & (kFillSolid | kFillWireframe);
#ifdef __EMSCRIPTEN__
  (void)fill;  // WebGL fills every face
#else
  glPolygonMode(GL_FRONT_AND_BACK, fill == kFillSolid       ? GL_FILL
                                   : fill == kFillWireframe ? GL_LINE
                                                            : GL_POINT);
#endif
  // Faces are wound clockwise seen from their front; the back faces are not drawn.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  stats.faces_drawn = 0;
  stats.draw_calls = 0;
  // Nearest first, by the far side of each mesh, so hidden fragments fail the depth test early.
  // A mesh seen from inside (a sky around the camera) comes after all others, however near its
  // far side: otherwise it would be shaded all over the screen and then mostly painted over.
  opaque_.clear();
  for (const DrawItem& item : walk_.Items()) {
    const MeshBuilder& mesh = **item.mesh;
    const Sphere& bounds = mesh.GetBoundingSphere();
    if (mesh.GetFaceCount() == 0 || OutsideView(view, item.centre, bounds.radius)) continue;
    const Geometry& geometry = Buffers(*item.mesh, faceted);
    const bool inside = glm::distance(item.centre, view.camera.origin) < bounds.radius;
    opaque_.push_back({&item, &geometry, inside && geometry.faces_inward});
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) {
    if (a.backdrop != b.backdrop) return b.backdrop;
    return a.item->far_depth < b.item->far_depth;
  });
  blended_.clear();
  drawn_already_.assign(opaque_.size(), 0);
  stats.visuals_drawn = static_cast<int>(opaque_.size());
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    if (drawn_already_[i]) continue;
    const OpaqueDraw& draw = opaque_[i];
    const Geometry& geometry = *draw.geometry;
    glBindVertexArray(geometry.vao);
    const std::vector<Range>& ranges = geometry.ranges;
    const std::vector<std::size_t>& order = geometry.order;
    const std::vector<MeshGroup>& groups = (**draw.item->mesh).Data().groups;
    // A mesh drawn in one call, shown by several frames (a row of bushes): every copy goes in
    // one instanced call, at the place of the nearest, each with its own placement.
    if (OneCall(geometry, groups)) {
      copies_.assign(1, draw.item);
      for (std::size_t j = i + 1; j < opaque_.size() && copies_.size() < kMaxInstances; ++j) {
        if (!drawn_already_[j] && opaque_[j].geometry == draw.geometry &&
            opaque_[j].backdrop == draw.backdrop) {
          copies_.push_back(opaque_[j].item);
          drawn_already_[j] = 1;
        }
      }
      if (copies_.size() > 1) {
        std::size_t first = 0;
        while (ranges[order[first]].count == 0) ++first;
        DrawGroups(*draw.item, geometry, first, order.size(), settings, stats, &copies_);
        continue;
      }
    }
    for (std::size_t k = 0; k < order.size();) {
      const Range& range = ranges[order[k]];
      if (range.count == 0) {
        ++k;
      } else if (range.blended) {
        blended_.push_back({draw.item, &geometry, k, blended_.size()});
        ++k;
      } else {
        // The opaque groups that follow with the same texture go in the same call: their faces
        // are drawn in the same order, and their colours and finish travel with their vertices.
        std::size_t end = k + 1;
        while (end < order.size() && !ranges[order[end]].blended &&
               (ranges[order[end]].count == 0 ||
                groups[order[end]].texture == groups[order[k]].texture)) {
          ++end;
        }
        DrawGroups(*draw.item, geometry, k, end, settings, stats);
        k = end;
      }
    }
  }
  // See-through faces last, farthest first, over the opaque picture without hiding each other.
  if (!blended_.empty()) {
    std::sort(blended_.begin(), blended_.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
      return a.item->depth != b.item->depth ? a.item->depth > b.item->depth
                                            : a.sequence < b.sequence;
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const BlendedDraw& draw : blended_) {
      glBindVertexArray(draw.geometry->vao);
      DrawGroups(*draw.item, *draw.geometry, draw.position, draw.position + 1, settings, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
#ifndef __EMSCRIPTEN__
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
#endif
  if (frames_ % kSweepInterval == 0) SweepReleased();
}

void GlRenderer::Release(const MeshBuffers& buffers) {
  for (const Geometry* geometry : {&buffers.smooth, &buffers.faceted}) {
    glDeleteVertexArrays(1, &geometry->vao);
    glDeleteBuffers(1, &geometry->vbo);
    glDeleteBuffers(1, &geometry->ebo);
  }
}

void GlRenderer::SweepReleased() {
  std::erase_if(meshes_, [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    Release(entry.second);
    return true;
  });
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
}

void GlRenderer::Flush() {
  glFlush();
}

void GlRenderer::Present() {
  if (present_) present_();
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> bottom_up(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<std::uint8_t> top_down(bottom_up.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottom_up.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                top_down.data() + static_cast<std::size_t>(y) * row);
  }
  return top_down;
}

}  // namespace rm
