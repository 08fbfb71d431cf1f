#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/scene/rm/direct3drm.h"

namespace {

using rm::Frame;
using rm::Vector;

constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float Dot(const Vector& a, const Vector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

class FrameTest : public ::testing::Test {
 protected:
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  std::shared_ptr<Frame> scene = d3drm.CreateFrame(nullptr);
};

TEST_F(FrameTest, NewFrameSitsAtItsParentsOriginWithItsAxes) {
  auto parent = d3drm.CreateFrame(scene);
  parent->SetPosition(nullptr, 3, 4, 5);
  parent->AddRotation(Frame::kReplace, 0, 1, 0, 0.7f);
  auto child = d3drm.CreateFrame(parent);
  ExpectNear(child->GetPosition(nullptr), {0, 0, 0});
  ExpectNear(child->GetPosition(scene), {3, 4, 5});
  Vector dir, up, parent_dir, parent_up;
  child->GetOrientation(scene, dir, up);
  parent->GetOrientation(nullptr, parent_dir, parent_up);
  ExpectNear(dir, parent_dir);
  ExpectNear(up, parent_up);
  ASSERT_EQ(parent->GetChildren().size(), 1u);
  EXPECT_EQ(child->GetParent(), parent.get());
}

// A rotation by theta about +y turns the frame's own z axis to (sin theta, 0, cos theta).
TEST_F(FrameTest, RotationAboutYTurnsZTowardX) {
  for (float theta : {0.0f, 0.3f, 1.5707964f, 3.1415927f, -1.1f, 4.0f}) {
    auto frame = d3drm.CreateFrame(scene);
    frame->AddRotation(Frame::kReplace, 0, 1, 0, theta);
    Vector dir, up;
    frame->GetOrientation(nullptr, dir, up);
    SCOPED_TRACE(theta);
    ExpectNear(dir, {std::sin(theta), 0, std::cos(theta)});
    ExpectNear(up, {0, 1, 0});
  }
}

// Moving relative to the frame itself goes along its own axes; reference none is the parent.
TEST_F(FrameTest, SetPositionFollowsTheReferenceRule) {
  struct Case {
    const char* name;
    float turn;    // about y, radians
    Vector start;  // in the parent's axes
    Vector move;   // relative to the frame itself
    Vector expected;
  };
  const float quarter = 1.5707964f;
  const std::vector<Case> cases = {
      {"unturned", 0, {1, 2, 3}, {0, 0, -0.17f}, {1, 2, 2.83f}},
      {"quarter turn", quarter, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
      {"half turn", 2 * quarter, {4.5f, 0.2f, 21.6f}, {0, 0, -3}, {4.5f, 0.2f, 24.6f}},
      {"sideways after quarter turn", quarter, {0, 0, 0}, {2, 0, 0}, {0, 0, -2}},
      {"up is still up", -quarter, {0, 0, 0}, {0, 100, -23}, {23, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto frame = d3drm.CreateFrame(scene);
    frame->AddRotation(Frame::kReplace, 0, 1, 0, c.turn);
    frame->SetPosition(nullptr, c.start.x, c.start.y, c.start.z);
    ExpectNear(frame->GetPosition(nullptr), c.start);
    frame->SetPosition(frame, c.move.x, c.move.y, c.move.z);
    ExpectNear(frame->GetPosition(nullptr), c.expected);
  }
}

TEST_F(FrameTest, PositionsRelativeToAnotherFrame) {
  // B stands at (10, 0, 0) turned a quarter turn: its x axis is world -z, its z axis world +x.
  auto b = d3drm.CreateFrame(scene);
  b->SetPosition(nullptr, 10, 0, 0);
  b->AddRotation(Frame::kReplace, 0, 1, 0, 1.5707964f);
  auto a = d3drm.CreateFrame(scene);
  a->SetPosition(nullptr, 10, 0, 5);
  ExpectNear(a->GetPosition(b), {-5, 0, 0});

  a->SetPosition(b, 0, 10, 0);
  ExpectNear(a->GetPosition(nullptr), {10, 10, 0});
  a->SetPosition(b, 0, 0, 2);
  ExpectNear(a->GetPosition(nullptr), {12, 0, 0});

  // A chain of frames each placed relative to the one before: x = 34 - 6 i exactly.
  std::vector<std::shared_ptr<Frame>> bushes;
  for (int i = 0; i < 12; ++i) {
    auto bush = d3drm.CreateFrame(scene);
    if (i == 0) {
      bush->SetPosition(nullptr, 34, 0, -24.3f);
    } else {
      bush->SetPosition(bushes.back(), -6, 0, 0);
    }
    bushes.push_back(bush);
  }
  for (int i = 0; i < 12; ++i) {
    const Vector p = bushes[i]->GetPosition(nullptr);
    EXPECT_EQ(p.x, 34.0f - 6.0f * i);
    EXPECT_EQ(p.z, -24.3f);
  }
}

TEST_F(FrameTest, ChildrenFollowTheirParent) {
  auto parent = d3drm.CreateFrame(scene);
  auto child = d3drm.CreateFrame(parent);
  child->SetPosition(nullptr, 0, 2, 0);  // two above the parent
  auto grandchild = d3drm.CreateFrame(child);
  grandchild->SetPosition(nullptr, 0, 0, 1);

  parent->SetPosition(nullptr, 5, 0, -66);
  ExpectNear(child->GetPosition(scene), {5, 2, -66});
  // Turning the parent carries the children round with it.
  parent->AddRotation(Frame::kBefore, 0, 1, 0, 1.5707964f);
  ExpectNear(child->GetPosition(scene), {5, 2, -66});
  ExpectNear(grandchild->GetPosition(scene), {6, 2, -66});
  Vector dir, up;
  grandchild->GetOrientation(scene, dir, up);
  ExpectNear(dir, {1, 0, 0});
  // Its place in its parent's axes is untouched.
  ExpectNear(grandchild->GetPosition(nullptr), {0, 0, 1});
}

TEST_F(FrameTest, CombineModesOfAddRotation) {
  const float quarter = 1.5707964f;
  struct Case {
    const char* name;
    int combine;
    Vector dir, up, position;
  };
  // Start: turned a quarter about y (own z = world +x, own x = world -z), standing at (0, 0, 3);
  // then a quarter turn about x.
  const std::vector<Case> cases = {
      // Replace: the new rotation alone; the position is kept.
      {"replace", Frame::kReplace, {0, -1, 0}, {0, 0, 1}, {0, 0, 3}},
      // Before: about the frame's own x axis (world -z).
      {"before", Frame::kBefore, {0, -1, 0}, {1, 0, 0}, {0, 0, 3}},
      // After: about the parent's x axis, the position turned with it.
      {"after", Frame::kAfter, {1, 0, 0}, {0, 0, 1}, {0, -3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto frame = d3drm.CreateFrame(scene);
    frame->SetPosition(nullptr, 0, 0, 3);
    frame->AddRotation(Frame::kReplace, 0, 1, 0, quarter);
    frame->AddRotation(c.combine, 1, 0, 0, quarter);
    Vector dir, up;
    frame->GetOrientation(nullptr, dir, up);
    ExpectNear(dir, c.dir);
    ExpectNear(up, c.up);
    ExpectNear(frame->GetPosition(nullptr), c.position);
  }
}

// Small rotations added frame after frame add up and leave the axes unit and perpendicular.
TEST_F(FrameTest, ManySmallRotationsStayRigid) {
  auto frame = d3drm.CreateFrame(scene);
  for (int i = 0; i < 20000; ++i) frame->AddRotation(Frame::kBefore, 0, 1, 0, 0.0001f);
  for (int i = 0; i < 5000; ++i) frame->AddRotation(Frame::kBefore, 1, 0, 0, 0.001f);
  for (int i = 0; i < 5000; ++i) frame->AddRotation(Frame::kBefore, 1, 0, 0, -0.001f);
  Vector dir, up;
  frame->GetOrientation(nullptr, dir, up);
  ExpectNear(dir, {std::sin(2.0f), 0, std::cos(2.0f)}, 2e-3f);
  EXPECT_NEAR(Dot(dir, dir), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(up, up), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(dir, up), 0.0f, 1e-5f);
}

TEST_F(FrameTest, LookAtPointsZAtTheTargetWithoutRoll) {
  struct Case {
    const char* name;
    Vector eye;
    Vector target;
  };
  const std::vector<Case> cases = {
      {"from behind and above", {0, 17, 36.6f}, {0, 0, 21.6f}},
      {"sideways", {20, 2, 0}, {0, 0.1f, 0}},
      {"orbit", {-12.3f, 2, -15.7f}, {0, 0.1f, 0}},
      {"below", {3, -1, -45}, {0, -1.5f, -40}},
      {"far and steep", {0, 80, 10}, {0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto eye = d3drm.CreateFrame(scene);
    auto target = d3drm.CreateFrame(scene);
    eye->AddRotation(Frame::kReplace, 0, 0, 1, 0.5f);  // start rolled: LookAt must undo it
    eye->SetPosition(nullptr, c.eye.x, c.eye.y, c.eye.z);
    target->SetPosition(nullptr, c.target.x, c.target.y, c.target.z);
    eye->LookAt(target, nullptr, Frame::kNoRoll);
    Vector dir, up;
    eye->GetOrientation(nullptr, dir, up);
    Vector to{c.target.x - c.eye.x, c.target.y - c.eye.y, c.target.z - c.eye.z};
    const float length = std::sqrt(Dot(to, to));
    ExpectNear(dir, {to.x / length, to.y / length, to.z / length});
    // No roll: the frame's x axis is level and its up axis points upward.
    const Vector x = eye->Transform(nullptr, {1, 0, 0});
    EXPECT_NEAR(x.y - c.eye.y, 0.0f, kTolerance);
    EXPECT_GT(up.y, 0.0f);
    // The target lies straight ahead in the frame's own axes.
    const Vector seen = target->GetPosition(eye);
    EXPECT_NEAR(seen.x, 0, 1e-4f);
    EXPECT_NEAR(seen.y, 0, 1e-4f);
    EXPECT_NEAR(seen.z, length, 1e-4f);
  }
}

// Looking straight down (the first camera of the game) keeps a defined orientation.
TEST_F(FrameTest, LookAtStraightDownKeepsTheFramesXAxis) {
  auto frog = d3drm.CreateFrame(scene);
  frog->SetPosition(nullptr, 0, 0.1f, 0);
  auto camera = d3drm.CreateFrame(scene);
  camera->SetPosition(frog, 0, 10, 0);
  camera->LookAt(frog, nullptr, Frame::kNoRoll);
  camera->SetPosition(frog, 0, 40, 0);
  Vector dir, up;
  camera->GetOrientation(nullptr, dir, up);
  ExpectNear(dir, {0, -1, 0});
  ExpectNear(up, {0, 0, 1});
  ExpectNear(camera->GetPosition(nullptr), {0, 40.1f, 0});
  // At the target's own origin nothing changes.
  auto same = d3drm.CreateFrame(frog);
  same->LookAt(frog, nullptr, Frame::kNoRoll);
  same->GetOrientation(nullptr, dir, up);
  ExpectNear(dir, {0, 0, 1});
}

TEST_F(FrameTest, LookAtLevelsAgainstTheReferenceFrame) {
  auto tilted = d3drm.CreateFrame(scene);
  tilted->AddRotation(Frame::kReplace, 0, 0, 1, 0.6f);  // rolled about world z
  auto eye = d3drm.CreateFrame(scene);
  auto target = d3drm.CreateFrame(scene);
  target->SetPosition(nullptr, 0, 0, 10);
  eye->LookAt(target, tilted, Frame::kNoRoll);
  // Level in the tilted frame's axes: the eye's x axis has no y component there.
  Vector x_in_tilted = eye->Transform(tilted, {1, 0, 0});
  const Vector origin_in_tilted = eye->Transform(tilted, {0, 0, 0});
  EXPECT_NEAR(x_in_tilted.y - origin_in_tilted.y, 0, kTolerance);
  Vector dir, up;
  eye->GetOrientation(nullptr, dir, up);
  ExpectNear(dir, {0, 0, 1});
  EXPECT_NEAR(up.x, -std::sin(0.6f), kTolerance);
}

TEST_F(FrameTest, SetOrientationTakesAnyLengthsAndANonPerpendicularUp) {
  struct Case {
    const char* name;
    Vector dir, up;
    Vector expected_dir, expected_up;
  };
  const float r = 1 / std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {"unit", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {"long direction", {0, 0, -7}, {0, 3, 0}, {0, 0, -1}, {0, 1, 0}},
      {"slanted up", {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {"down the slope", {0, -1, 1}, {0, 1, 0}, {0, -r, r}, {0, r, r}},
      {"camera up", {0, -1, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto frame = d3drm.CreateFrame(scene);
    frame->SetOrientation(nullptr, c.dir.x, c.dir.y, c.dir.z, c.up.x, c.up.y, c.up.z);
    Vector dir, up;
    frame->GetOrientation(nullptr, dir, up);
    ExpectNear(dir, c.expected_dir);
    ExpectNear(up, c.expected_up);
  }
}

// The camera's easing sets its orientation with up (0, 0, -1), then again with up (0, 1, 0):
// for a vertical direction the second cannot define a roll and the first stands.
TEST_F(FrameTest, VerticalDirectionWithVerticalUpKeepsTheRoll) {
  auto frame = d3drm.CreateFrame(scene);
  frame->SetOrientation(nullptr, 0, -2, 0, 0, 0, -1);
  Vector dir, up;
  frame->GetOrientation(nullptr, dir, up);
  frame->SetOrientation(scene, dir.x, dir.y, dir.z, 0, 1, 0);
  Vector dir2, up2;
  frame->GetOrientation(nullptr, dir2, up2);
  ExpectNear(dir2, {0, -1, 0});
  ExpectNear(up2, {0, 0, -1});
  // A zero direction has no meaning.
  EXPECT_THROW(frame->SetOrientation(nullptr, 0, 0, 0, 0, 1, 0), rm::Error);
}

TEST_F(FrameTest, OrientationRelativeToAnotherFrame) {
  auto turned = d3drm.CreateFrame(scene);
  turned->AddRotation(Frame::kReplace, 0, 1, 0, 1.5707964f);
  auto frame = d3drm.CreateFrame(scene);
  frame->SetOrientation(turned, 0, 0, 1, 0, 1, 0);  // along the turned frame's z: world x
  Vector dir, up;
  frame->GetOrientation(nullptr, dir, up);
  ExpectNear(dir, {1, 0, 0});
  frame->GetOrientation(turned, dir, up);
  ExpectNear(dir, {0, 0, 1});
  // Relative to itself the frame always looks along +z.
  frame->GetOrientation(frame, dir, up);
  ExpectNear(dir, {0, 0, 1});
  ExpectNear(up, {0, 1, 0});
  // Turning it relative to itself: a quarter to its own right.
  frame->SetOrientation(frame, 1, 0, 0, 0, 1, 0);
  frame->GetOrientation(nullptr, dir, up);
  ExpectNear(dir, {0, 0, -1});
}

TEST_F(FrameTest, VisualsAreAddedOnceAndDeletedByIdentity) {
  auto frame = d3drm.CreateFrame(scene);
  auto a = d3drm.CreateMeshBuilder();
  auto b = d3drm.CreateMeshBuilder();
  frame->AddVisual(a);
  frame->AddVisual(b);
  frame->AddVisual(a);
  ASSERT_EQ(frame->GetVisualCount(), 2);
  EXPECT_EQ(frame->GetVisual(0), a);
  EXPECT_EQ(frame->GetVisual(1), b);
  EXPECT_THROW(frame->GetVisual(2), rm::Error);
  EXPECT_THROW(frame->GetVisual(-1), rm::Error);
  frame->DeleteVisual(a);
  EXPECT_EQ(frame->GetVisual(0), b);
  frame->DeleteVisual(a);  // not shown: nothing happens
  EXPECT_EQ(frame->GetVisualCount(), 1);
  // The cel swap of the game: delete the old, add the new.
  frame->DeleteVisual(b);
  frame->AddVisual(a);
  EXPECT_EQ(frame->GetVisual(0), a);
}

TEST_F(FrameTest, BadArgumentsRaiseErrors) {
  auto frame = d3drm.CreateFrame(scene);
  EXPECT_THROW(frame->AddRotation(Frame::kBefore, 0, 0, 0, 1), rm::Error);
  EXPECT_THROW(frame->AddRotation(7, 0, 1, 0, 1), rm::Error);
  EXPECT_THROW(frame->LookAt(nullptr, nullptr, 0), rm::Error);
  EXPECT_THROW(frame->LookAt(scene, nullptr, 9), rm::Error);
  EXPECT_THROW(frame->AddVisual(nullptr), rm::Error);
  EXPECT_THROW(d3drm.CreateLightRGB(1, 1, 1, 1), rm::Error);
  try {
    frame->AddRotation(5, 0, 1, 0, 1);
    ADD_FAILURE() << "AddRotation with an unknown combine mode did not throw";
  } catch (const rm::Error& error) {
    EXPECT_NE(std::string(error.what()).find("AddRotation"), std::string::npos);
  }
}

TEST_F(FrameTest, ChildOutlivingItsParentBecomesARoot) {
  auto parent = d3drm.CreateFrame(nullptr);
  auto child = d3drm.CreateFrame(parent);
  parent->SetPosition(nullptr, 1, 2, 3);
  child->SetPosition(nullptr, 1, 0, 0);
  parent.reset();
  EXPECT_EQ(child->GetParent(), nullptr);
  ExpectNear(child->GetPosition(nullptr), {1, 0, 0});
}

}  // namespace
