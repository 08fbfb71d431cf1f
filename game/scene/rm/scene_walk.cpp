/*
 * Flattens a frame tree, depth first, into a list of placed meshes and one set of lights, passing
 * each frame's world placement down to its children. The lights are complete only when the whole
 * walk has ended.
 */
#include "game/scene/rm/scene_walk.h"

#include <glm/geometric.hpp>

namespace rm {

void SceneWalk::Collect(const Frame& root, const Placement& camera) {
  items_.clear();
  lights_ = SceneLights{};
  camera_ = camera;
  camera_forward_ = camera.axes[2];
  Visit(root, WorldPlacement(&root));
}

void SceneWalk::Visit(const Frame& frame, const Placement& world) {
  for (const auto& light : frame.GetLights()) {
    const Color& c = light->GetColor();
    const glm::vec3 color(c.r, c.g, c.b);
    if (light->Type() == kLightAmbient) {
      lights_.ambient += color;
    } else if (lights_.directional_count < kMaxDirectionalLights) {
      // Directional lights past the limit are dropped in walk order; ambient ones add up without
      // using a slot.
      const int i = lights_.directional_count++;
      lights_.direction[i] = glm::vec3(glm::normalize(world.axes[2]));
      lights_.color[i] = color;
    }
  }
  for (const auto& mesh : frame.GetVisuals()) {
    const Sphere& bounds = mesh->GetBoundingSphere();
    const glm::dvec3 centre = world.origin + world.axes * ToGlm(bounds.center);
    const double depth = glm::dot(centre - camera_.origin, camera_forward_);
    // A centre 10 ahead with radius 2 gives depth 10 and far depth 12.
    items_.push_back({world, &mesh, centre, depth, depth + bounds.radius});
  }
  for (const auto& child : frame.GetChildren()) {
    Visit(*child, Compose(world, child->LocalPosition(), child->LocalAxes()));
  }
}

}  // namespace rm
