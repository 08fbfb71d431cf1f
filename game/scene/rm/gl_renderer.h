#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/scene/rm/gl_program.h"
#include "game/scene/rm/renderer.h"
#include "game/scene/rm/scene_walk.h"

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
    std::vector<Range> ranges;  // one per group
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
    std::size_t group;
    std::size_t sequence;  // keeps equally deep draws in scene order
  };

  // The mesh's geometry for the shading asked, (re)built when the mesh changed.
  const Geometry& Buffers(const std::shared_ptr<MeshBuilder>& mesh, bool faceted);
  void FillSmooth(Geometry& geometry, const MeshBuilder& mesh);
  void FillFaceted(Geometry& geometry, const MeshBuilder& mesh);
  void Upload(Geometry& geometry);
  static void StartRanges(Geometry& geometry, const MeshData& data);
  static bool FacesInward(const MeshBuilder& mesh);
  static void Release(const MeshBuffers& buffers);
  GLuint TextureId(const std::shared_ptr<Texture>& texture);
  // Sets what a frame's draws share (camera, lights, lighting switch) on one program.
  void SetFrameUniforms(const GlProgram& program, const glm::mat4& view_projection,
                        const glm::vec3& eye, const SceneLights& lights, bool lighting);
  // Where the program for a draw with or without a texture stands in programs_, for this frame's
  // dither choice.
  std::size_t ProgramIndex(bool textured) const;
  // The program for a draw with or without a texture, in use, with the item's placement set.
  const GlProgram& UseProgram(bool textured, const DrawItem& item);
  // Draws the groups first..last - 1 (laid out one after the other, all with one look) in one call.
  void DrawGroups(const DrawItem& item, const Geometry& geometry, std::size_t first,
                  std::size_t last, const DrawSettings& settings, RenderStats& stats);
  // Sets a program's finish uniforms unless they hold these values already.
  void SetFinish(std::size_t program, const Color& specular, float power, const Color& emissive);
  void SweepReleased();

  Device::Present present_;
  // Untextured and textured, each without and with dither.
  std::array<GlProgram, 4> programs_;
  bool dither_ = false;                      // this frame's choice
  std::array<const DrawItem*, 4> placed_{};  // the item each program is placed for
  struct Finish {
    bool set = false;
    Color specular;
    float power = 0;
    Color emissive;
  };
  std::array<Finish, 4> finish_{};  // the finish uniforms each program holds
  GLuint nearest_sampler_ = 0;
  GLuint linear_sampler_ = 0;
  SceneWalk walk_;
  std::unordered_map<const MeshBuilder*, MeshBuffers> meshes_;
  std::unordered_map<const Texture*, TextureObject> textures_;
  std::vector<float> staging_;
  std::vector<std::uint32_t> staging_indices_;
  std::vector<OpaqueDraw> opaque_;
  std::vector<BlendedDraw> blended_;
  std::uint64_t frames_ = 0;
  RenderStats* stats_ = nullptr;  // the device's, during Render
};

}  // namespace rm
