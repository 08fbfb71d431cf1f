// The bee and the fly, noses toward +z, each with wings up and wings down.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

constexpr float kBeeScale = 0.02f;
constexpr float kFlyScale = 0.016f;

// A wing: a thin oval from its root toward +x, raised (positive) or lowered by the given angle and
// swept back.
void AddWing(Mesh& m, int material, glm::vec3 root, float sx, float raise, float sweep,
             glm::vec2 size) {
  const Brush b = Brush{}.With(material).At(Size({sx, 1, 1}) * Move(root) * Turn(raise, {0, 0, 1}) *
                                            Turn(-sweep, {0, 1, 0}) * Turn(90, {1, 0, 0}));
  // Seen edge-on a wing this thin vanishes anyway: two faces back to back, no rim.
  std::vector<Corner> top, bottom;
  for (glm::vec2 p : Arc({size.x, 0}, size, 0, 315, 7)) {
    top.push_back({{p, -0.006f}});
    bottom.push_back({{p, 0.006f}});
  }
  AddPolygon(m, b, top, {0, 0, -1});
  AddPolygon(m, b, bottom, {0, 0, 1});
}

// A body segment along z, an ellipsoid about centre with rings at the given heights (ascending,
// strictly between its ends) so that bands painted by height get straight edges: band(z) picks
// the material of the face whose middle lies at z.
void AddBandedBody(Mesh& m, const Brush& b, glm::vec3 centre, glm::vec3 radii,
                   const std::vector<float>& rings, int slices,
                   const std::function<int(float z)>& band) {
  std::vector<glm::vec2> profile = {{0, -1}};
  for (float z : rings) {
    const float h = (z - centre.z) / radii.z;
    profile.push_back({std::sqrt(std::max(0.0f, 1 - h * h)), h});
  }
  profile.push_back({0, 1});
  // The lathe's axis turned onto +z; its third axis is the height.
  Brush body = b.At(Move(centre) * Turn(90, {1, 0, 0}) * Size({radii.x, radii.z, radii.y}));
  body.crease = 70;
  body.paint = [=](glm::vec3 at, glm::vec3) { return band(centre.z + at.y * radii.z); };
  AddLathe(m, body, profile, slices);
}

// Six thin legs under the body, bent at the knee, thickest there and pointed at both ends.
void AddLegs(Mesh& m, int material, float y, float zs[3], float reach, float thick) {
  for (float sx : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 hip(0.03f * sx, y, zs[i]);
      const glm::vec3 knee(reach * sx, y - reach * 0.2f, zs[i] + (float(i) - 1) * 0.04f);
      const glm::vec3 foot(reach * 1.3f * sx, y - reach * 1.1f, zs[i] + (float(i) - 1) * 0.08f);
      AddTube(m, Brush{}.With(material), {hip, knee, foot}, {0, thick * 1.2f, 0}, 3);
    }
}

}  // namespace

Mesh MakeBee(bool wings_up) {
  Mesh m;
  const int yellow = m.AddMaterial(Colour(1.0f, 0.82f, 0.08f, 0.15f, 0.3f));
  const int black = m.AddMaterial(Colour(0.08f, 0.06f, 0.04f, 0, 0.4f));
  const int fuzz = m.AddMaterial(Colour(0.95f, 0.65f, 0.12f, 0.1f));
  const int white = m.AddMaterial(Colour(1, 1, 1, 0.2f, 0.6f));
  Material glass = Colour(0.85f, 0.95f, 1.0f, 0.25f, 0.8f);
  glass.face.a = 0.65f;
  const int wing = m.AddMaterial(glass);

  // Striped abdomen, black at the tail.
  // Rings on the stripe edges; the front end hides inside the thorax.
  AddBandedBody(m, Brush{}, {0, -0.01f, -0.13f}, {0.14f, 0.13f, 0.21f},
                {-0.3f, -0.255f, -0.17f, -0.085f, 0}, 10, [=](float z) {
                  const int band = int(std::floor((z + 0.34f) / 0.085f));
                  return band % 2 == 0 ? black : yellow;
                });
  AddTube(m, Brush{}.With(black), {{0, -0.02f, -0.32f}, {0, -0.03f, -0.4f}}, {0.03f, 0.0f}, 4);

  AddEllipsoid(m, Brush{}.With(fuzz), {0, 0.02f, 0.1f}, glm::vec3(0.1f), 8, 4);

  // Head with big friendly eyes.
  AddEllipsoid(m, Brush{}.With(black), {0, 0.02f, 0.22f}, {0.085f, 0.08f, 0.075f}, 8, 4);
  for (float sx : {-1.0f, 1.0f}) {
    const glm::vec3 centre(0.045f * sx, 0.05f, 0.27f);
    const glm::vec3 look = glm::normalize(glm::vec3(0.3f * sx, 0.1f, 1));
    AddEye(m, Brush{}, centre, 0.042f, look, 0.7f, white, black, 6, 4);
    // Antennae with round tips.
    const glm::vec3 base(0.03f * sx, 0.09f, 0.25f), bend(0.06f * sx, 0.17f, 0.3f),
        tip(0.1f * sx, 0.2f, 0.37f);
    AddTube(m, Brush{}.With(black), {base, bend, tip}, {0.01f, 0.009f, 0.008f}, 4);
    AddEllipsoid(m, Brush{}.With(black), tip, glm::vec3(0.022f), 4, 2);
  }

  float zs[3] = {0.15f, 0.08f, 0.0f};
  AddLegs(m, black, -0.06f, zs, 0.09f, 0.012f);

  const float raise = wings_up ? 38.0f : -12.0f;
  for (float sx : {-1.0f, 1.0f}) {
    AddWing(m, wing, {0.05f, 0.1f, 0.1f}, sx, raise, 28, {0.14f, 0.075f});
    AddWing(m, wing, {0.05f, 0.09f, 0.04f}, sx, raise - 6, 48, {0.1f, 0.055f});
  }

  Transform(m, Size(glm::vec3(0.8f)));  // about 0.6 from sting to antennae
  ToFileUnits(m, glm::vec3(kBeeScale));
  return m;
}

Mesh MakeFly(bool wings_up) {
  Mesh m;
  const int body = m.AddMaterial(Colour(0.12f, 0.14f, 0.18f, 0, 0.9f));
  const int sheen = m.AddMaterial(Colour(0.1f, 0.32f, 0.28f, 0, 0.9f));
  const int eye = m.AddMaterial(Colour(0.8f, 0.08f, 0.05f, 0.15f, 0.7f));
  const int black = m.AddMaterial(Colour(0.05f, 0.05f, 0.05f));
  Material glass = Colour(0.75f, 0.8f, 0.9f, 0.2f, 0.8f);
  glass.face.a = 0.6f;
  const int wing = m.AddMaterial(glass);

  AddEllipsoid(m, Brush{}.With(body), {0, 0.01f, 0.02f}, {0.065f, 0.06f, 0.075f}, 6, 4);
  AddBandedBody(
      m, Brush{}, {0, 0, -0.09f}, {0.06f, 0.05f, 0.095f}, {-0.16f, -0.12f, -0.08f, -0.04f}, 6,
      [=](float z) { return int(std::floor((z + 0.2f) / 0.04f)) % 2 == 0 ? sheen : body; });
  AddEllipsoid(m, Brush{}.With(black), {0, 0.005f, 0.11f}, {0.045f, 0.042f, 0.035f}, 6, 3);
  for (float sx : {-1.0f, 1.0f})
    AddEllipsoid(m, Brush{}.With(eye), {0.035f * sx, 0.015f, 0.12f}, {0.033f, 0.038f, 0.033f}, 7,
                 4);

  float zs[3] = {0.06f, 0.02f, -0.02f};
  AddLegs(m, black, -0.03f, zs, 0.06f, 0.007f);

  const float raise = wings_up ? 40.0f : -10.0f;
  for (float sx : {-1.0f, 1.0f})
    AddWing(m, wing, {0.03f, 0.06f, 0.02f}, sx, raise, 35, {0.1f, 0.045f});

  ToFileUnits(m, glm::vec3(kFlyScale));
  return m;
}

}  // namespace art::meshes
