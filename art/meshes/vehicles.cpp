// The three road vehicles, fronts toward -z, wheels on y = 0: a red car, an orange truck with a
// blue cab, and a two-tone camper van with luggage on the roof.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

const glm::vec3 kVehicleScale{0.07f, 0.06f, 0.07f};

struct Trim {
  int tyre, hub, glass, light, tail, chrome, dark;
};

Trim TrimOf(Mesh& m) {
  Material glass = Colour(0.35f, 0.55f, 0.75f, 0.1f, 0.9f);
  glass.power = 40;
  return {m.AddMaterial(Colour(0.1f, 0.1f, 0.11f)),
          m.AddMaterial(Colour(0.82f, 0.84f, 0.88f, 0.05f, 0.8f)),
          m.AddMaterial(glass),
          m.AddMaterial(Colour(1.0f, 0.95f, 0.7f, 0.7f, 0.5f)),
          m.AddMaterial(Colour(0.95f, 0.1f, 0.08f, 0.5f, 0.5f)),
          m.AddMaterial(Colour(0.7f, 0.72f, 0.75f, 0.05f, 0.8f)),
          m.AddMaterial(Colour(0.18f, 0.18f, 0.2f))};
}

// A wheel on an axle along x: an eight-sided black tyre with a flat outer side and a shallow
// silver hub cone on it; the inner side faces under the car, where nothing sees it.
void AddWheel(Mesh& m, const Trim& t, glm::vec3 centre, float radius, float width) {
  constexpr int kSides = 8;
  // Local y is the axle, pointing out of the car's side.
  const float out = centre.x < 0 ? -1.0f : 1.0f;
  const Brush b = Brush{}.With(t.tyre).Smooth(50).At(Move(centre) * Turn(-90 * out, {0, 0, 1}));
  const float h = width / 2, r = radius;
  AddLathe(m, b, {{r, -h}, {r, h}}, kSides);
  std::vector<Corner> disc;
  for (int j = 0; j < kSides; ++j) {
    const float a = 6.2831853f * float(j) / float(kSides);
    disc.push_back({{r * std::cos(a), h, r * std::sin(a)}});
  }
  AddPolygon(m, b, disc, {0, 1, 0});
  AddLathe(m, b.With(t.hub), {{r * 0.55f, h}, {0, h + 0.04f}}, kSides);
}

// A closed, convex side profile (z, y) extruded across x from -half to +half, with flat sides.
// The edge from the last point back to the first is left open: callers put it where the body
// hides it (against the chassis, or underneath).
void AddProfile(Mesh& m, const Brush& b, const std::vector<glm::vec2>& zy, float half) {
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Corner> flank;
    for (glm::vec2 p : zy) flank.push_back({{side * half, p.y, p.x}});
    AddPolygon(m, b, flank, {side, 0, 0});
  }
  glm::vec2 centre(0);
  for (glm::vec2 p : zy) centre += p;
  centre /= float(zy.size());
  for (std::size_t i = 0; i + 1 < zy.size(); ++i) {
    const glm::vec2 a = zy[i], c = zy[i + 1], away = (a + c) * 0.5f - centre;
    AddPolygon(m, b,
               {{{-half, a.y, a.x}}, {{half, a.y, a.x}}, {{half, c.y, c.x}}, {{-half, c.y, c.x}}},
               {0, away.y, away.x});
  }
}

// A window pane lying on the plane through a and b (given as (z, y)), across x from -half to
// +half, pushed out along its outward direction.
void AddSlopedPane(Mesh& m, int glass, glm::vec2 a, glm::vec2 b, float half, glm::vec2 outward) {
  const glm::vec2 n = glm::normalize(outward) * 0.03f;
  const glm::vec2 p = a + n, q = b + n;
  AddPolygon(m, Brush{}.With(glass),
             {{{-half, p.y, p.x}}, {{half, p.y, p.x}}, {{half, q.y, q.x}}, {{-half, q.y, q.x}}},
             {0, n.y, n.x});
}

// Side windows on both flanks: each is a (z, y) outline set just outside x = ±half.
void AddSideWindows(Mesh& m, int glass, const std::vector<glm::vec2>& zy, float half) {
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Corner> pane;
    for (glm::vec2 p : zy) pane.push_back({{side * (half + 0.03f), p.y, p.x}});
    AddPolygon(m, Brush{}.With(glass), pane, {side, 0, 0});
  }
}

// A flat grille on the nose at z, facing forward (-z).
void AddGrille(Mesh& m, int material, float x0, float x1, float y0, float y1, float z) {
  AddPolygon(m, Brush{}.With(material),
             {{{x0, y0, z}}, {{x1, y0, z}}, {{x1, y1, z}}, {{x0, y1, z}}}, {0, 0, -1});
}

// Round headlights and square tail lights, flat on the nose and the tail.
void AddLamps(Mesh& m, const Trim& t, float front_z, float back_z, float y, float x) {
  for (float sx : {-1.0f, 1.0f}) {
    std::vector<Corner> head;
    for (int j = 0; j < 6; ++j) {
      const float a = 6.2831853f * float(j) / 6;
      head.push_back({{x * sx + 0.24f * std::cos(a), y + 0.2f * std::sin(a), front_z - 0.04f}});
    }
    AddPolygon(m, Brush{}.With(t.light), head, {0, 0, -1});
    const float tx = x * sx, tz = back_z + 0.04f;
    AddPolygon(m, Brush{}.With(t.tail),
               {{{tx - 0.22f, y - 0.12f, tz}},
                {{tx + 0.22f, y - 0.12f, tz}},
                {{tx + 0.22f, y + 0.12f, tz}},
                {{tx - 0.22f, y + 0.12f, tz}}},
               {0, 0, 1});
  }
}

Mesh MakeCar() {
  Mesh m;
  const Trim t = TrimOf(m);
  const int paint = m.AddMaterial(Colour(0.92f, 0.12f, 0.1f, 0.08f, 0.7f));
  const int roof = m.AddMaterial(Colour(1.0f, 0.95f, 0.9f, 0.08f, 0.5f));

  AddBox(m, Brush{}.With(paint), {-1.3f, 0.38f, -2.95f}, {1.3f, 1.2f, 2.95f}, 0.22f);
  // Cabin with sloped screens, a white roof on top.
  const std::vector<glm::vec2> cabin = {
      {-1.05f, 1.15f}, {-0.35f, 2.05f}, {1.3f, 2.05f}, {1.75f, 1.15f}};
  AddProfile(m, Brush{}.With(paint), cabin, 1.15f);
  AddBox(m, Brush{}.With(roof), {-1.2f, 2.02f, -0.42f}, {1.2f, 2.22f, 1.36f});
  AddSlopedPane(m, t.glass, {-0.95f, 1.27f}, {-0.4f, 1.97f}, 0.95f, {-0.9f, 0.7f});
  AddSlopedPane(m, t.glass, {1.7f, 1.27f}, {1.32f, 1.97f}, 0.95f, {0.9f, 0.45f});
  AddSideWindows(m, t.glass, {{-0.85f, 1.3f}, {-0.3f, 1.95f}, {0.35f, 1.95f}, {0.35f, 1.3f}},
                 1.15f);
  AddSideWindows(m, t.glass, {{0.5f, 1.3f}, {0.5f, 1.95f}, {1.22f, 1.95f}, {1.55f, 1.3f}}, 1.15f);

  AddBox(m, Brush{}.With(t.chrome), {-1.35f, 0.3f, -3.1f}, {1.35f, 0.62f, -2.8f});
  AddBox(m, Brush{}.With(t.chrome), {-1.35f, 0.3f, 2.8f}, {1.35f, 0.62f, 3.1f});
  AddGrille(m, t.dark, -0.55f, 0.55f, 0.68f, 1.0f, -3.0f);
  AddLamps(m, t, -2.96f, 2.96f, 0.86f, 0.88f);
  for (float sx : {-1.0f, 1.0f})
    for (float z : {-1.85f, 1.85f}) AddWheel(m, t, {1.2f * sx, 0.5f, z}, 0.5f, 0.38f);
  return m;
}

Mesh MakeTruck() {
  Mesh m;
  const Trim t = TrimOf(m);
  const int cab = m.AddMaterial(Colour(0.15f, 0.4f, 0.9f, 0.08f, 0.6f));
  const int cargo = m.AddMaterial(Colour(1.0f, 0.6f, 0.1f, 0.08f, 0.3f));
  const int stripe = m.AddMaterial(Colour(1, 1, 1, 0.1f, 0.3f));

  AddBox(m, Brush{}.With(t.dark), {-1.1f, 0.45f, -3.3f}, {1.1f, 0.8f, 3.45f});
  // Cab at the front with a big windscreen.
  AddProfile(m, Brush{}.With(cab),
             {{-3.5f, 0.55f}, {-3.5f, 1.9f}, {-3.2f, 2.55f}, {-1.55f, 2.55f}, {-1.55f, 0.55f}},
             1.3f);
  AddSlopedPane(m, t.glass, {-3.48f, 1.6f}, {-3.22f, 2.42f}, 1.05f, {-1, 0.3f});
  AddSideWindows(m, t.glass, {{-3.25f, 1.55f}, {-3.05f, 2.4f}, {-2.1f, 2.4f}, {-2.1f, 1.55f}},
                 1.3f);
  AddGrille(m, t.chrome, -1.0f, 1.0f, 0.75f, 1.3f, -3.58f);
  AddBox(m, Brush{}.With(t.chrome), {-1.4f, 0.35f, -3.7f}, {1.4f, 0.7f, -3.45f});
  AddTube(m, Brush{}.With(t.chrome), {{1.1f, 0.8f, -1.45f}, {1.1f, 2.85f, -1.45f}}, {0.08f, 0.08f},
          4);

  // Cargo box with a white band all round.
  AddBox(m, Brush{}.With(cargo), {-1.4f, 0.8f, -1.35f}, {1.4f, 2.65f, 3.55f});
  AddBox(m, Brush{}.With(stripe), {-1.43f, 1.45f, -1.3f}, {1.43f, 1.8f, 3.58f});
  AddLamps(m, t, -3.52f, 3.57f, 1.05f, 0.95f);
  for (float sx : {-1.0f, 1.0f})
    for (float z : {-2.6f, 1.75f, 2.85f}) AddWheel(m, t, {1.17f * sx, 0.55f, z}, 0.55f, 0.42f);
  return m;
}

Mesh MakeWagon() {
  Mesh m;
  const Trim t = TrimOf(m);
  const int lower = m.AddMaterial(Colour(0.1f, 0.72f, 0.7f, 0.08f, 0.6f));
  const int upper = m.AddMaterial(Colour(0.97f, 0.96f, 0.9f, 0.08f, 0.5f));
  const int rack = m.AddMaterial(Colour(0.25f, 0.25f, 0.28f));
  const int bag1 = m.AddMaterial(Colour(0.75f, 0.45f, 0.2f, 0.05f));
  const int bag2 = m.AddMaterial(Colour(0.95f, 0.8f, 0.25f, 0.05f));

  AddProfile(m, Brush{}.With(lower), {{-3.2f, 0.4f}, {-3.25f, 1.35f}, {3.2f, 1.35f}, {3.2f, 0.4f}},
             1.3f);
  AddProfile(
      m, Brush{}.With(upper),
      {{-3.25f, 1.35f}, {-3.0f, 2.2f}, {-2.7f, 2.4f}, {2.9f, 2.4f}, {3.2f, 2.15f}, {3.2f, 1.35f}},
      1.3f);
  // A V of the lower colour on the nose, as on the old camper vans.
  AddPolygon(m, Brush{}.With(lower),
             {{{-1.2f, 1.72f, -3.24f}}, {{0, 1.38f, -3.3f}}, {{1.2f, 1.72f, -3.24f}}},
             {0, 0.1f, -1});
  AddSlopedPane(m, t.glass, {-3.17f, 1.78f}, {-3.04f, 2.14f}, 1.1f, {-1, 0.3f});
  for (float z0 = -2.4f; z0 < 2.5f; z0 += 1.3f)
    AddSideWindows(m, t.glass, {{z0, 1.55f}, {z0, 2.2f}, {z0 + 1.05f, 2.2f}, {z0 + 1.05f, 1.55f}},
                   1.3f);
  AddSlopedPane(m, t.glass, {3.2f, 1.55f}, {3.2f, 2.05f}, 0.9f, {1, 0});

  AddBox(m, Brush{}.With(t.chrome), {-1.35f, 0.3f, -3.42f}, {1.35f, 0.62f, -3.15f});
  AddBox(m, Brush{}.With(t.chrome), {-1.35f, 0.3f, 3.15f}, {1.35f, 0.62f, 3.42f});
  AddLamps(m, t, -3.24f, 3.22f, 0.95f, 0.85f);
  // Roof rack with two bags.
  for (float sx : {-1.0f, 1.0f})
    AddBox(m, Brush{}.With(rack), {0.9f * sx - 0.05f, 2.4f, -1.6f},
           {0.9f * sx + 0.05f, 2.5f, 1.8f});
  AddBox(m, Brush{}.With(bag1), {-0.8f, 2.45f, -1.3f}, {0.7f, 2.95f, 0.1f});
  AddBox(m, Brush{}.With(bag2), {-0.6f, 2.45f, 0.3f}, {0.85f, 2.85f, 1.5f});
  for (float sx : {-1.0f, 1.0f})
    for (float z : {-2.15f, 2.15f}) AddWheel(m, t, {1.2f * sx, 0.5f, z}, 0.5f, 0.38f);
  return m;
}

}  // namespace

Mesh MakeVehicle(Vehicle kind) {
  Mesh m = kind == Vehicle::kTruck ? MakeTruck() : kind == Vehicle::kCar ? MakeCar() : MakeWagon();
  ToFileUnits(m, kVehicleScale);
  return m;
}

}  // namespace art::meshes
