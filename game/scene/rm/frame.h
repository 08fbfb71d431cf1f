#pragma once

#include <glm/mat3x3.hpp>
#include <memory>
#include <vector>

#include "game/scene/rm/light.h"
#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/vector.h"

namespace rm {

// A node of the scene: one parent, children that move with it, a position and an orientation
// (left-handed axes, y up, world units, radians).
//
// Every placement takes a reference frame:
//   nullptr      the frame's parent (the world for a frame without parent);
//   the frame    its own current axes (SetPosition then moves it along its own axes);
//   another      that frame's axes.
// Frames are made by Direct3DRM::CreateFrame; a parent keeps its children alive.
class Frame {
 public:
  using Ref = std::shared_ptr<Frame>;

  enum Combine : int { kReplace = 0, kBefore = 1, kAfter = 2 };
  // LookAt constraints: kNoRoll keeps the frame's x axis level in the reference's axes;
  // kKeepY and kKeepX turn the frame only about its own y or x axis.
  enum Constraint : int { kNoRoll = 0, kKeepY = 1, kKeepX = 2 };

  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame();

  // Origin at (x, y, z) in the reference's axes.
  void SetPosition(const Ref& reference, float x, float y, float z);
  // Origin in the reference's axes.
  Vector GetPosition(const Ref& reference) const;

  // Rotation by angle radians about axis (x, y, z) (any length but zero). A positive angle about
  // +y turns +z toward +x. kReplace: the orientation becomes this rotation (the position is
  // kept); kBefore: turned about its own axis; kAfter: turned, position included, about the
  // parent's axis.
  void AddRotation(int combine, float x, float y, float z, float angle);

  // Turns the frame so that its +z points at the target's origin. With kNoRoll the x axis stays
  // level in the reference's axes. When the target lies straight above or below, the frame keeps
  // its current x axis (projected) so the result stays defined; at the frame's own origin
  // nothing changes.
  void LookAt(const Ref& target, const Ref& reference, int constraint);

  // Direction (+z) and up (+y) axes, unit length, in the reference's axes.
  void GetOrientation(const Ref& reference, Vector& direction, Vector& up) const;
  // +z along direction, +y as near to up as possible, both in the reference's axes, any length.
  // When up is parallel to direction (or zero) the frame keeps its current x axis (projected).
  // Throws rm::Error for a zero direction.
  void SetOrientation(const Ref& reference, float dx, float dy, float dz, float ux, float uy,
                      float uz);

  // Visuals: meshes drawn at this frame. Adding one already shown does nothing; deleting one not
  // shown does nothing.
  void AddVisual(const std::shared_ptr<MeshBuilder>& mesh);
  void DeleteVisual(const std::shared_ptr<MeshBuilder>& mesh);
  // The visual at index; throws rm::Error when there is none.
  std::shared_ptr<MeshBuilder> GetVisual(int index) const;
  int GetVisualCount() const { return static_cast<int>(visuals_.size()); }

  void AddLight(const std::shared_ptr<Light>& light);
  void DeleteLight(const std::shared_ptr<Light>& light);

  // Colour where nothing is drawn, for a scene whose root is this frame.
  void SetSceneBackgroundRGB(float r, float g, float b) { background_ = {r, g, b, 1}; }
  const Color& GetSceneBackground() const { return background_; }

  // Point given in this frame's axes, in the reference's axes; and the inverse.
  Vector Transform(const Ref& reference, const Vector& local) const;
  Vector InverseTransform(const Ref& reference, const Vector& point) const;

  Frame* GetParent() const { return parent_; }
  // The top of this frame's tree.
  const Frame& GetScene() const;
  const std::vector<std::shared_ptr<Frame>>& GetChildren() const { return children_; }
  const std::vector<std::shared_ptr<MeshBuilder>>& GetVisuals() const { return visuals_; }
  const std::vector<std::shared_ptr<Light>>& GetLights() const { return lights_; }

  // Place in the parent's axes: point_in_parent = position + axes * point_in_frame; the columns
  // of axes are the frame's x, y and z axes, unit length and perpendicular.
  Vector LocalPosition() const { return position_; }
  const glm::dmat3& LocalAxes() const { return axes_; }

 private:
  friend class Direct3DRM;
  explicit Frame(Frame* parent) : parent_(parent) {}

  Frame* parent_;
  std::vector<std::shared_ptr<Frame>> children_;
  std::vector<std::shared_ptr<MeshBuilder>> visuals_;
  std::vector<std::shared_ptr<Light>> lights_;
  Vector position_;
  glm::dmat3 axes_{1.0};
  Color background_{0, 0, 0, 1};
};

}  // namespace rm
