#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/scene/rm/gl_program.h"
#include "game/scene/rm/material.h"
#include "game/scene/rm/renderer.h"
#include "game/scene/rm/scene_walk.h"
#include "platform/gl/gl.h"

namespace rm {

// Draws through the OpenGL 3.3 core context current at creation. Vertex buffers are built once
// per mesh geometry and textures uploaded on first use; a steady scene draws without allocating.
class GlRenderer : public Renderer {
 public:
  // Throws rm::Error when no suitable context is current or the shaders fail.
  explicit GlRenderer(Device::Present present);
  ~GlRenderer() override;

  bool Headless() const override { return false; }
  void Clear(const ViewSetup& view, int flags, const Color& background) override;
  void Render(const ViewSetup& view, const DrawSettings& settings, const Frame& root,
              RenderStats& stats) override;
  void Flush() override;
  void Present() override;
  std::vector<std::uint8_t> ReadPixels(int width, int height) const override;

 private:
  struct Range {
    std::size_t first = 0;  // first index (shared corners) or first vertex (faceted)
    GLsizei count = 0;
    bool blended = false;
  };
  // One way of feeding a mesh to the shaders: shared corners with their vertex normals drawn by
  // index (Gouraud), or every face's own three corners with the face normal (flat).
  // A geometry version no mesh has: the buffers hold nothing yet.
  static constexpr std::uint64_t kNotFilled = ~std::uint64_t{0};
  struct Geometry {
    std::uint64_t version = kNotFilled;
    bool indexed = true;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizeiptr vertex_capacity = 0;
    GLsizeiptr index_capacity = 0;
    std::vector<Range> ranges;       // one per group
    std::vector<std::size_t> order;  // the groups in buffer order: opaque ones, then see-through
    // Every face looks in toward the bounding sphere's centre (a sky or a room seen from inside).
    bool faces_inward = false;
  };
  struct MeshBuffers {
    std::weak_ptr<MeshBuilder> owner;
    Geometry smooth;
    Geometry faceted;
  };
  struct TextureObject {
    std::weak_ptr<Texture> owner;
    GLuint id = 0;
  };
  struct OpaqueDraw {
    const DrawItem* item;
    const Geometry* geometry;
    bool backdrop;  // seen from inside: everything else is in front of it
  };
  struct BlendedDraw {
    const DrawItem* item;
    const Geometry* geometry;
    std::size_t position;  // the group's place in its geometry's order
    std::size_t sequence;  // keeps equally deep draws in scene order
  };

  // The mesh's geometry for the shading asked, (re)built when the mesh changed.
  const Geometry& Buffers(const std::shared_ptr<MeshBuilder>& mesh, bool faceted);
  void FillSmooth(Geometry& geometry, const MeshBuilder& mesh);
  void FillFaceted(Geometry& geometry, const MeshBuilder& mesh);
  void Upload(Geometry& geometry);
  static void StartRanges(Geometry& geometry, const MeshData& data);
  static bool FacesInward(const MeshBuilder& mesh);
  // True when all the geometry's faces are opaque and share one texture (or none): drawn in one
  // call.
  static bool OneCall(const Geometry& geometry, const std::vector<MeshGroup>& groups);
  static void Release(const MeshBuffers& buffers);
  GLuint TextureId(const std::shared_ptr<Texture>& texture);
  // Sets what a frame's draws share (camera, lights, lighting switch) on the program in use.
  void SetFrameUniforms(const GlProgram& program);
  struct Slot;
  // The slot of the variant's program, compiled when first needed, in use, with this frame's
  // uniforms set and, given an item, its placement.
  Slot& UseProgram(const ShaderVariant& variant, const DrawItem* item);
  // Draws the groups at positions first..last - 1 of the geometry's order (laid out one after the
  // other, all with one texture) in one call: of the item, or given copies (two or more items
  // showing the same mesh, the item among them), of every copy, each in its own place.
  void DrawGroups(const DrawItem& item, const Geometry& geometry, std::size_t first,
                  std::size_t last, const DrawSettings& settings, RenderStats& stats,
                  const std::vector<const DrawItem*>* copies = nullptr);
  // Sets the material uniforms (nullptr: none) of the slot's program, which is in use, unless
  // they hold these values already.
  void SetMaterial(Slot& slot, const Material* material);
  void SweepReleased();

  Device::Present present_;
  struct MaterialUniforms {
    bool set = false;
    bool on = false;
    Color specular;
    float power = 0;
    Color emissive;
  };
  struct Slot {
    std::unique_ptr<GlProgram> program;  // made on first use
    std::uint64_t frame = 0;             // the frame whose uniforms it holds
    const DrawItem* placed = nullptr;    // the item it is placed for
    MaterialUniforms material;           // the material uniforms it holds
  };
  // By the number of directional lights, then by textured (1), dither (2), highlight (4,
  // textured only) and instanced (8).
  std::array<std::array<Slot, 16>, kMaxDirectionalLights + 1> programs_;
  bool dither_ = false;  // this frame's choice
  struct FrameUniforms {
    glm::mat4 view_projection{1.0f};
    glm::vec3 eye{0.0f};
    bool lighting = false;
  };
  FrameUniforms frame_;
  GLuint nearest_sampler_ = 0;
  GLuint linear_sampler_ = 0;
  SceneWalk walk_;
  std::unordered_map<const MeshBuilder*, MeshBuffers> meshes_;
  std::unordered_map<const Texture*, TextureObject> textures_;
  std::vector<float> staging_;
  std::vector<std::uint32_t> staging_indices_;
  std::vector<OpaqueDraw> opaque_;
  std::vector<char> drawn_already_;      // per opaque draw: drawn as a copy of an earlier one
  std::vector<const DrawItem*> copies_;  // the copies of one mesh drawn in one call
  std::vector<BlendedDraw> blended_;
  std::uint64_t frames_ = 0;
  RenderStats* stats_ = nullptr;  // the device's, during Render
};

}  // namespace rm
