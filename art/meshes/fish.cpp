// The fish in four swim poses, nose toward +z, mouth wide open.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

constexpr float kFishScale = 0.08f;

// Fins lie in the fish's middle plane: slab outlines are given as (z, y).
glm::mat4 MiddlePlane() {
  return Turn(-90, {0, 1, 0});
}

// A thin flat fin: a convex outline in the local xy plane, thickness along z, crisp edges.
void AddFin(Mesh& m, const Brush& b, const std::vector<glm::vec2>& outline, float thickness) {
  const float h = thickness * 0.5f;
  glm::vec2 centre(0);
  for (glm::vec2 p : outline) centre += p;
  centre /= float(outline.size());
  std::vector<Corner> front, back;
  for (glm::vec2 p : outline) {
    front.push_back({{p, -h}});
    back.push_back({{p, h}});
  }
  AddPolygon(m, b, front, {0, 0, -1});
  AddPolygon(m, b, back, {0, 0, 1});
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
    AddPolygon(m, b, {{{a, -h}}, {{c, -h}}, {{c, h}}, {{a, h}}}, {(a + c) * 0.5f - centre, 0});
  }
}

}  // namespace

Mesh MakeFish(int pose) {
  Mesh m;
  const int body = m.AddMaterial(Colour(1.0f, 0.5f, 0.12f, 0.08f, 0.4f));
  const int back = m.AddMaterial(Colour(0.85f, 0.26f, 0.08f, 0.05f, 0.4f));
  const int belly = m.AddMaterial(Colour(1.0f, 0.9f, 0.68f, 0.05f));
  const int fin = m.AddMaterial(Colour(1.0f, 0.68f, 0.2f, 0.1f));
  const int lips = m.AddMaterial(Colour(0.95f, 0.42f, 0.42f));
  const int throat = m.AddMaterial(Colour(0.3f, 0.02f, 0.05f));
  const int white = m.AddMaterial(Colour(1, 1, 1, 0.15f, 0.6f));
  const int black = m.AddMaterial(Colour(0.03f, 0.03f, 0.03f, 0, 0.8f));
  const int brow = m.AddMaterial(Colour(0.3f, 0.08f, 0.04f));

  // Body: a solid of revolution about z, squeezed sideways, hollowed into an open mouth.
  const std::vector<glm::vec2> profile = {{0, -0.72f},    {0.2f, -0.45f}, {0.41f, -0.02f},
                                          {0.41f, 0.45f}, {0.25f, 0.84f}, {0.18f, 0.96f},
                                          {0.12f, 0.9f},  {0, 0.76f}};
  Brush skin;
  skin.transform = Size({0.62f, 1, 1}) * Turn(90, {1, 0, 0});
  skin.crease = 55;
  skin.paint = [&](glm::vec3 at, glm::vec3) {
    // Lathe axes: y runs along the fish, -z is up (after the quarter turn about x).
    const float r = std::hypot(at.x, at.z);
    if (at.y > 0.86f && r > 0.13f) return lips;
    if (at.y > 0.74f && r <= 0.13f) return throat;
    const float up = -at.z / std::max(r, 1e-4f);
    if (up > 0.55f) return back;
    if (up < -0.45f) return belly;
    return body;
  };
  AddLathe(m, skin, profile, 10);

  // Teeth around the lips, pointing into the mouth.
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(22.5f + 45.0f * float(i));
    const glm::vec3 root(0.62f * 0.15f * std::cos(a), 0.15f * std::sin(a), 0.93f);
    const glm::vec3 tip(0.62f * 0.07f * std::cos(a), 0.07f * std::sin(a), 0.9f);
    AddTube(m, Brush{}.With(white), {root, tip}, {0.028f, 0}, 3);
  }

  // Eyes set high on the head, with a hungry frown.
  for (float sx : {-1.0f, 1.0f}) {
    const glm::vec3 centre(0.19f * sx, 0.17f, 0.5f);
    const glm::vec3 look = glm::normalize(glm::vec3(0.6f * sx, 0.05f, 1));
    AddEye(m, Brush{}, centre, 0.1f, look, 0.68f, white, black, 6, 4);
    AddBox(m,
           Brush{}.With(brow).At(Move(centre + glm::vec3(0.02f * sx, 0.1f, 0.02f)) *
                                 Turn(-22 * sx, {0, 0, 1})),
           {-0.1f, -0.02f, -0.06f}, {0.1f, 0.02f, 0.06f});
  }

  // Fins: forked tail, back and belly fins in the middle plane, two side fins.
  const Brush fins = Brush{}.With(fin).At(MiddlePlane());
  AddFin(m, fins, {{-0.6f, 0.02f}, {-0.98f, 0.5f}, {-1.1f, 0.42f}, {-0.84f, -0.02f}}, 0.05f);
  AddFin(m, fins, {{-0.6f, -0.02f}, {-0.84f, 0.02f}, {-1.1f, -0.42f}, {-0.98f, -0.5f}}, 0.05f);
  AddFin(m, fins, {{0.32f, 0.3f}, {-0.02f, 0.64f}, {-0.3f, 0.58f}, {-0.38f, 0.26f}}, 0.05f);
  AddFin(m, fins, {{-0.1f, -0.3f}, {-0.3f, -0.5f}, {-0.45f, -0.44f}, {-0.42f, -0.18f}}, 0.05f);
  const float paddle = pose == 2 ? 35.0f : pose == 4 ? -10.0f : 15.0f;
  for (float sx : {-1.0f, 1.0f}) {
    const Brush side =
        Brush{}.With(fin).At(Size({sx, 1, 1}) * Move({0.22f, -0.14f, 0.3f}) *
                             Turn(paddle, {0, 1, 0}) * Turn(-30, {0, 0, 1}) * Turn(90, {1, 0, 0}));
    AddFin(m, side, Arc({0.08f, 0.16f}, {0.08f, 0.2f}, 0, 288, 4), 0.04f);
  }

  // Swim pose: bend the tail sideways (tail left is toward -x, the fish's own left).
  const float swing = pose == 1 ? -0.38f : pose == 3 ? 0.38f : 0.0f;
  Deform(m, [swing](glm::vec3 p) {
    if (p.z < 0.3f) {
      const float t = (0.3f - p.z) / 1.4f;
      p.x += swing * t * t;
    }
    return p;
  });

  Transform(m, Size(glm::vec3(1.18f)));  // about 2.4 from lips to tail tips
  ToFileUnits(m, glm::vec3(kFishScale));
  return m;
}

}  // namespace art::meshes
