/*
 * Keeps each frame's place relative to its parent and converts to and from other frames by way of
 * world axes. Setters turn their input from the reference's axes into world axes and then into the
 * parent's axes before storing it; getters go from world axes to the reference's. The axes must
 * stay unit length and perpendicular, because the transpose stands in for the inverse throughout.
 * Visuals and lights are shared lists without duplicates.
 */
#include "game/scene/rm/frame.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "game/scene/rm/error.h"
#include "game/scene/rm/frame_math.h"

namespace rm {

namespace {

// The local axes that give the frame the world axes wanted.
glm::dmat3 LocalFromWorld(const Frame& frame, const glm::dmat3& world_axes) {
  // World axes are the parent's axes times the local ones, so multiplying by the parent's
  // transpose leaves the local part.
  return glm::transpose(WorldPlacement(frame.GetParent()).axes) * world_axes;
}

bool Finite(const glm::dvec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Frame::~Frame() {
  // A child may outlive its parent through another shared pointer. Clearing its back pointer makes
  // it a root, so later walks up the tree don't follow a dangling pointer.
  for (const auto& child : children_) child->parent_ = nullptr;
}

void Frame::SetPosition(const Ref& reference, float x, float y, float z) {
  const Placement ref = ReferencePlacement(*this, reference.get());
  // With unrotated frames, a reference at x = 5 and a parent at x = 2, an x of 1 is 6 in the world
  // and is stored as 4.
  const glm::dvec3 world = ref.origin + ref.axes * glm::dvec3(x, y, z);
  const Placement parent = WorldPlacement(parent_);
  position_ = ToVector(glm::transpose(parent.axes) * (world - parent.origin));
}

Vector Frame::GetPosition(const Ref& reference) const {
  return Transform(reference, {0, 0, 0});
}

Vector Frame::Transform(const Ref& reference, const Vector& local) const {
  const Placement self = WorldPlacement(this);
  const glm::dvec3 world = self.origin + self.axes * ToGlm(local);
  const Placement ref = ReferencePlacement(*this, reference.get());
  return ToVector(glm::transpose(ref.axes) * (world - ref.origin));
}

// Runs the steps of Transform backwards, so a point passed through both with the same reference
// comes back, up to rounding.
Vector Frame::InverseTransform(const Ref& reference, const Vector& point) const {
  const Placement ref = ReferencePlacement(*this, reference.get());
  const glm::dvec3 world = ref.origin + ref.axes * ToGlm(point);
  const Placement self = WorldPlacement(this);
  return ToVector(glm::transpose(self.axes) * (world - self.origin));
}

void Frame::AddRotation(int combine, float x, float y, float z, float angle) {
  const glm::dvec3 axis(x, y, z);
  const double length = glm::length(axis);
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(angle)) {
    throw Error("AddRotation: the axis must be a non-zero finite vector and the angle finite");
  }
  // The axis is divided by its length because callers may pass any non-zero one; (0, 2, 0) turns
  // the same as (0, 1, 0).
  const glm::dmat3 turn = RotationAbout(axis / length, angle);
  switch (combine) {
    case kReplace:
      axes_ = turn;
      break;
    case kBefore:
      // Multiplying on the right turns about the frame's own axes. Orthonormalizing keeps rounding
      // errors from building up over many small turns, which would break the use of the transpose
      // as inverse.
      axes_ = Orthonormalize(axes_ * turn);
      break;
    case kAfter:
      axes_ = Orthonormalize(turn * axes_);
      // The origin swings about the parent's origin too: a quarter turn about +y takes position
      // (0, 0, 1) to (1, 0, 0).
      position_ = ToVector(turn * ToGlm(position_));
      break;
    default:
      throw Error("AddRotation: unknown combine value " + std::to_string(combine));
  }
}

void Frame::LookAt(const Ref& target, const Ref& reference, int constraint) {
  if (target == nullptr) throw Error("LookAt: no target frame");
  if (constraint < kNoRoll || constraint > kKeepX) {
    throw Error("LookAt: unknown constraint " + std::to_string(constraint));
  }
  const Placement ref = ReferencePlacement(*this, reference.get());
  const Placement self = WorldPlacement(this);
  const glm::dmat3 to_ref = glm::transpose(ref.axes);
  glm::dvec3 direction = to_ref * (WorldPlacement(target.get()).origin - self.origin);
  const glm::dmat3 current = to_ref * self.axes;  // own axes in the reference's axes

  glm::dvec3 up(0, 1, 0);
  if (constraint == kKeepY) {
    up = current[1];
    // Removing the part along the own y axis leaves a turn about that axis alone: with up (0, 1,
    // 0), direction (3, 4, 0) becomes (3, 0, 0).
    direction -= glm::dot(direction, up) * up;
  } else if (constraint == kKeepX) {
    direction -= glm::dot(direction, current[0]) * current[0];
    // Direction is now perpendicular to the x axis, and z cross x gives y, so this up keeps x
    // where it was.
    up = glm::cross(direction, current[0]);
  }
  // Besides a target at the frame's own origin, this catches one lying on the axis that kKeepY or
  // kKeepX turns about, where the projection leaves no direction.
  if (glm::length(direction) < 1e-12) return;  // nothing to look at: keep the orientation
  const glm::dmat3 wanted = AxesFromDirection(direction, up, current[0], current[1]);
  axes_ = LocalFromWorld(*this, ref.axes * wanted);
}

void Frame::GetOrientation(const Ref& reference, Vector& direction, Vector& up) const {
  const Placement ref = ReferencePlacement(*this, reference.get());
  const glm::dmat3 axes = glm::transpose(ref.axes) * WorldPlacement(this).axes;
  // glm matrices are indexed by column, so axes[2] is the frame's z axis and axes[1] its y axis.
  direction = ToVector(axes[2]);
  up = ToVector(axes[1]);
}

void Frame::SetOrientation(const Ref& reference, float dx, float dy, float dz, float ux, float uy,
                           float uz) {
  const glm::dvec3 direction(dx, dy, dz);
  const glm::dvec3 up(ux, uy, uz);
  // Only the direction must be non-zero; a zero up is let through because the current axes passed
  // below settle the roll.
  if (!Finite(direction) || !Finite(up) || glm::length(direction) == 0.0) {
    throw Error("SetOrientation: the direction must be a non-zero finite vector");
  }
  const Placement ref = ReferencePlacement(*this, reference.get());
  const glm::dmat3 current = glm::transpose(ref.axes) * WorldPlacement(this).axes;
  const glm::dmat3 wanted = AxesFromDirection(direction, up, current[0], current[1]);
  axes_ = LocalFromWorld(*this, ref.axes * wanted);
}

void Frame::AddVisual(const std::shared_ptr<MeshBuilder>& mesh) {
  if (mesh == nullptr) throw Error("AddVisual: no mesh");
  // Meshes are compared by pointer, so two builders with equal geometry count as different
  // visuals.
  if (std::find(visuals_.begin(), visuals_.end(), mesh) == visuals_.end()) {
    visuals_.push_back(mesh);
  }
}

void Frame::DeleteVisual(const std::shared_ptr<MeshBuilder>& mesh) {
  std::erase(visuals_, mesh);
}

std::shared_ptr<MeshBuilder> Frame::GetVisual(int index) const {
  if (index < 0 || index >= GetVisualCount()) {
    throw Error("GetVisual: no visual at index " + std::to_string(index) + " (the frame shows " +
                std::to_string(visuals_.size()) + ")");
  }
  return visuals_[static_cast<size_t>(index)];
}

void Frame::AddLight(const std::shared_ptr<Light>& light) {
  if (light == nullptr) throw Error("AddLight: no light");
  if (std::find(lights_.begin(), lights_.end(), light) == lights_.end()) lights_.push_back(light);
}

void Frame::DeleteLight(const std::shared_ptr<Light>& light) {
  std::erase(lights_, light);
}

const Frame& Frame::GetScene() const {
  const Frame* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return *top;
}

}  // namespace rm
