#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/scene/rm/frame.h"
#include "game/scene/rm/frame_math.h"

namespace rm {

inline constexpr int kMaxDirectionalLights = 8;

// One mesh shown at one frame, placed in world axes.
struct DrawItem {
  Placement world;
  const std::shared_ptr<MeshBuilder>* mesh = nullptr;  // the frame's own pointer to the visual
  glm::dvec3 centre{0.0};  // the mesh's bounding sphere's centre in world axes
  double depth = 0;        // distance of the mesh's bounding sphere's centre in front of the camera
  double far_depth = 0;    // the same for the sphere's far side
};

struct SceneLights {
  glm::vec3 ambient{0.0f};
  int directional_count = 0;
  std::array<glm::vec3, kMaxDirectionalLights> direction{};  // where the light travels, unit
  std::array<glm::vec3, kMaxDirectionalLights> color{};
};

// Gathers what a scene shows: every frame's visuals in world axes and the lights hung in the
// tree. Keeps its storage between calls, so a steady scene is walked without allocating.
class SceneWalk {
 public:
  void Collect(const Frame& root, const Placement& camera);

  const std::vector<DrawItem>& Items() const { return items_; }
  const SceneLights& Lights() const { return lights_; }

 private:
  void Visit(const Frame& frame, const Placement& world);

  std::vector<DrawItem> items_;
  SceneLights lights_;
  Placement camera_;
  glm::dvec3 camera_forward_{0, 0, 1};
};

}  // namespace rm
