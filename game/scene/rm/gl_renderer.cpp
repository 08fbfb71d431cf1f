#include "game/scene/rm/gl_renderer.h"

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

// Checks the context before any GL call that needs one: epoxy reports version 0 without one.
void RequireContext() {
  if (!epoxy_is_desktop_gl()) throw Error("device: the current GL context is not desktop OpenGL");
  const int version = epoxy_gl_version();
  if (version == 0) throw Error("device: no OpenGL context is current");
  if (version < 33) {
    throw Error("device: OpenGL 3.3 or later is needed, the current context offers " +
                std::to_string(version / 10) + "." + std::to_string(version % 10));
  }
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

// True when the mesh's bounding sphere lies wholly outside the view: it is not drawn.
bool OutsideView(const ViewSetup& view, const DrawItem& item, const Sphere& bounds) {
  const glm::dvec3 world = item.world.origin + item.world.axes * ToGlm(bounds.center);
  const glm::dvec3 seen = glm::transpose(view.camera.axes) * (world - view.camera.origin);
  const double r = bounds.radius;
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
  glUseProgram(program_.Id());
  glUniform1i(program_.Locations().texture, 0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    glDeleteSamplers(1, &nearest_sampler_);
    glDeleteSamplers(1, &linear_sampler_);
    throw Error("device: GL error " + std::to_string(error) + " while setting up");
  }
}

GlRenderer::~GlRenderer() {
  for (auto& [key, buffers] : meshes_) {
    glDeleteVertexArrays(1, &buffers.vao);
    glDeleteBuffers(1, &buffers.vbo);
    glDeleteBuffers(1, &buffers.ebo);
  }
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

GlRenderer::MeshBuffers& GlRenderer::Buffers(const std::shared_ptr<MeshBuilder>& mesh) {
  MeshBuffers& buffers = meshes_[mesh.get()];
  // A new mesh at the address of one that no longer exists starts from scratch.
  if (buffers.owner.expired() || buffers.owner.lock() != mesh) {
    buffers.owner = mesh;
    buffers.version = mesh->GeometryVersion() + 1;
  }
  if (buffers.vao == 0) {
    glGenVertexArrays(1, &buffers.vao);
    glGenBuffers(1, &buffers.vbo);
    glGenBuffers(1, &buffers.ebo);
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.ebo);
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
  }
  if (buffers.version != mesh->GeometryVersion()) {
    glBindVertexArray(buffers.vao);
    Fill(buffers, *mesh);
    ++stats_->buffer_fills;
  }
  return buffers;
}

namespace {

// Replaces a buffer's content, growing it only when the new content does not fit.
void Upload(GLenum target, const void* data, GLsizeiptr bytes, GLsizeiptr& capacity) {
  if (bytes > capacity) {
    glBufferData(target, bytes, data, GL_STATIC_DRAW);
    capacity = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target, 0, bytes, data);
  }
}

}  // namespace

// Writes the vertices (position, normal, texture coordinates, colour) once and the faces as
// indices grouped by material. A vertex shared by faces of materials with different colours is
// written once per colour.
void GlRenderer::Fill(MeshBuffers& buffers, const MeshBuilder& mesh) {
  const MeshData& data = mesh.Data();
  constexpr std::uint32_t kUnused = ~0u;
  std::vector<std::uint32_t> owner(data.vertices.size(), kUnused);  // group giving the colour
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> copies;  // (vertex, group)
  std::vector<std::pair<std::uint32_t, std::uint32_t>> extra;               // (vertex, group)
  std::vector<GLsizei> counts(data.groups.size(), 0);
  auto colour_of = [&data](std::uint32_t vertex, std::uint32_t group) {
    return data.vertex_colors.empty() ? data.groups[group].diffuse : data.vertex_colors[vertex];
  };
  for (const MeshFace& face : data.faces) {
    counts[face.group] += 3;
    for (std::uint32_t index : face.v) {
      if (owner[index] == kUnused) owner[index] = face.group;
      if (owner[index] != face.group &&
          !(colour_of(index, owner[index]) == colour_of(index, face.group))) {
        const auto key = std::pair(index, face.group);
        if (!copies.contains(key)) {
          copies.emplace(key, static_cast<std::uint32_t>(data.vertices.size() + extra.size()));
          extra.push_back(key);
        }
      }
    }
  }
  staging_.clear();
  auto put = [this, &data](std::uint32_t index, const Color& color) {
    const MeshVertex& v = data.vertices[index];
    const float values[GlVertexLayout::kFloats] = {
        v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
        v.u,          v.v,          color.r,      color.g,    color.b,    color.a};
    staging_.insert(staging_.end(), std::begin(values), std::end(values));
  };
  for (std::uint32_t i = 0; i < data.vertices.size(); ++i) {
    put(i, colour_of(i, owner[i] == kUnused ? 0 : owner[i]));
  }
  for (const auto& [index, group] : extra) put(index, colour_of(index, group));

  buffers.ranges.assign(data.groups.size(), Range{});
  std::size_t first = 0;
  for (std::size_t g = 0; g < data.groups.size(); ++g) {
    buffers.ranges[g].first = first;
    buffers.ranges[g].count = counts[g];
    buffers.ranges[g].blended = data.groups[g].diffuse.a < 1.0f;
    first += static_cast<std::size_t>(counts[g]);
  }
  staging_indices_.resize(first);
  std::vector<std::size_t> next(data.groups.size());
  for (std::size_t g = 0; g < data.groups.size(); ++g) next[g] = buffers.ranges[g].first;
  for (const MeshFace& face : data.faces) {
    for (std::uint32_t index : face.v) {
      std::uint32_t drawn = index;
      if (owner[index] != face.group) {
        const auto copy = copies.find(std::pair(index, face.group));
        if (copy != copies.end()) drawn = copy->second;
      }
      if (colour_of(index, face.group).a < 1.0f) buffers.ranges[face.group].blended = true;
      staging_indices_[next[face.group]++] = drawn;
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
  Upload(GL_ARRAY_BUFFER, staging_.data(), static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
         buffers.vertex_capacity);
  Upload(GL_ELEMENT_ARRAY_BUFFER, staging_indices_.data(),
         static_cast<GLsizeiptr>(staging_indices_.size() * sizeof(std::uint32_t)),
         buffers.index_capacity);
  buffers.version = mesh.GeometryVersion();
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

void GlRenderer::SetLights(const SceneLights& lights) {
  const auto& u = program_.Locations();
  glUniform3fv(u.ambient, 1, glm::value_ptr(lights.ambient));
  glUniform1i(u.light_count, lights.directional_count);
  if (lights.directional_count > 0) {
    glUniform3fv(u.light_direction, lights.directional_count, glm::value_ptr(lights.direction[0]));
    glUniform3fv(u.light_color, lights.directional_count, glm::value_ptr(lights.color[0]));
  }
}

void GlRenderer::SetModel(const DrawItem& item) {
  const auto& u = program_.Locations();
  glm::dmat4 model(item.world.axes);
  model[3] = glm::dvec4(item.world.origin, 1.0);
  const glm::mat4 model_f(model);
  const glm::mat3 axes_f(item.world.axes);
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model_f));
  glUniformMatrix3fv(u.model_axes, 1, GL_FALSE, glm::value_ptr(axes_f));
}

void GlRenderer::DrawGroup(const MeshBuilder& mesh, const MeshBuffers& buffers, std::size_t group,
                           const DrawSettings& settings, RenderStats& stats) {
  const Range& range = buffers.ranges[group];
  const MeshGroup& look = mesh.Data().groups[group];
  const auto& u = program_.Locations();
  const Material* material = mesh.GetMaterial().get();
  if (material != nullptr) {
    SetColor(u.specular, material->Specular());
    glUniform1f(u.power, material->Power());
    const Color& own = look.emissive;
    const Color& added = material->Emissive();
    glUniform3f(u.emissive, own.r + added.r, own.g + added.g, own.b + added.b);
  } else {
    SetColor(u.specular, look.specular);
    glUniform1f(u.power, look.power);
    SetColor(u.emissive, look.emissive);
  }
  const Texture* texture = look.texture.get();
  glUniform1i(u.textured, texture != nullptr);
  if (texture != nullptr) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(look.texture));
    const bool smooth = settings.texture_quality == 1 || texture->Smoothing();
    glBindSampler(0, smooth ? linear_sampler_ : nearest_sampler_);
  }
  glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)));
  stats.faces_drawn += range.count / 3;
}

void GlRenderer::Render(const ViewSetup& view, const DrawSettings& settings, const Frame& root,
                        RenderStats& stats) {
  stats_ = &stats;
  walk_.Collect(root, view.camera);
  const auto& u = program_.Locations();
  glViewport(view.x, view.device_height - view.y - view.height, view.width, view.height);
  glUseProgram(program_.Id());
  const glm::mat4 view_projection = ViewProjection(view);
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
  const glm::vec3 eye(view.camera.origin);
  glUniform3fv(u.eye, 1, glm::value_ptr(eye));
  SetLights(walk_.Lights());
  glUniform1i(u.lighting, (settings.quality & kLightOn) != 0);
  glUniform1i(u.flat, (settings.quality & 3) == kShadeFlat);
  glUniform1i(u.dither, settings.dither);
  const int fill = settings.quality & (kFillSolid | kFillWireframe);
  glPolygonMode(GL_FRONT_AND_BACK, fill == kFillSolid       ? GL_FILL
                                   : fill == kFillWireframe ? GL_LINE
                                                            : GL_POINT);
  // Faces are wound clockwise seen from their front; the back faces are not drawn.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  stats.visuals_drawn = 0;
  stats.faces_drawn = 0;
  blended_.clear();
  for (const DrawItem& item : walk_.Items()) {
    const MeshBuilder& mesh = **item.mesh;
    if (mesh.GetFaceCount() == 0 || OutsideView(view, item, mesh.GetBoundingSphere())) continue;
    ++stats.visuals_drawn;
    MeshBuffers& buffers = Buffers(*item.mesh);
    glBindVertexArray(buffers.vao);
    SetModel(item);
    for (std::size_t g = 0; g < buffers.ranges.size(); ++g) {
      if (buffers.ranges[g].count == 0) continue;
      if (buffers.ranges[g].blended) {
        blended_.push_back({&item, g});
      } else {
        DrawGroup(mesh, buffers, g, settings, stats);
      }
    }
  }
  // See-through faces last, farthest first, over the opaque picture without hiding each other.
  if (!blended_.empty()) {
    std::stable_sort(
        blended_.begin(), blended_.end(),
        [](const BlendedDraw& a, const BlendedDraw& b) { return a.item->depth > b.item->depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const BlendedDraw& draw : blended_) {
      const MeshBuffers& buffers = meshes_.at(draw.item->mesh->get());
      glBindVertexArray(buffers.vao);
      SetModel(*draw.item);
      DrawGroup(**draw.item->mesh, buffers, draw.group, settings, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (++frames_ % kSweepInterval == 0) SweepReleased();
}

void GlRenderer::SweepReleased() {
  std::erase_if(meshes_, [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    glDeleteVertexArrays(1, &entry.second.vao);
    glDeleteBuffers(1, &entry.second.vbo);
    glDeleteBuffers(1, &entry.second.ebo);
    return true;
  });
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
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
