// The frog in its five hop poses, nose toward -z, feet on y = 0.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

constexpr float kFrogScale = 0.03f;

// Where the body sits and where the right legs' joints are (the left legs mirror them).
struct Pose {
  float lift;   // height of the body's centre
  float pitch;  // degrees, nose up when positive
  glm::vec3 knee, ankle, toe;
  glm::vec3 elbow, hand;
};

Pose PoseOf(int pose) {
  switch (pose) {
    case 2:  // crouch, ready to spring
      return {0.24f,
              6,
              {0.5f, 0.3f, 0.02f},
              {0.45f, 0.05f, 0.46f},
              {0.56f, 0.01f, -0.04f},
              {0.36f, 0.1f, -0.3f},
              {0.32f, 0.01f, -0.46f}};
    case 3:  // launch: hind legs pushing off, nose up
      return {0.52f,
              28,
              {0.36f, 0.24f, 0.6f},
              {0.34f, 0.1f, 0.9f},
              {0.38f, 0.01f, 1.2f},
              {0.3f, 0.32f, -0.2f},
              {0.3f, 0.3f, 0.02f}};
    case 4:  // mid-air: stretched out
      return {0.48f,
              2,
              {0.32f, 0.4f, 0.72f},
              {0.3f, 0.38f, 1.0f},
              {0.34f, 0.36f, 1.32f},
              {0.32f, 0.36f, -0.55f},
              {0.34f, 0.3f, -0.76f}};
    case 5:  // landing: front feet reaching for the ground
      return {0.36f,
              -12,
              {0.48f, 0.38f, 0.36f},
              {0.44f, 0.2f, 0.7f},
              {0.5f, 0.1f, 0.36f},
              {0.34f, 0.16f, -0.55f},
              {0.36f, 0.01f, -0.7f}};
    default:  // sitting at rest, legs folded
      return {0.3f,
              16,
              {0.48f, 0.22f, -0.04f},
              {0.44f, 0.05f, 0.42f},
              {0.55f, 0.01f, -0.1f},
              {0.33f, 0.13f, -0.36f},
              {0.31f, 0.01f, -0.5f}};
  }
}

struct Paints {
  int skin, dark, belly, white, black, mouth, foot;
};

// A webbed foot: a thin fan of toes from the heel toward the tip.
void AddFoot(Mesh& m, const Brush& b, glm::vec3 heel, glm::vec3 tip, float spread, int material) {
  const glm::vec3 along = tip - heel;
  const glm::vec3 side =
      glm::normalize(glm::cross(along, glm::vec3(0, 1, 0))) * (glm::length(along) * spread);
  const glm::vec3 up = glm::normalize(glm::cross(side, along)) * 0.012f;
  const Brush fb = b.With(material);
  for (int t = -1; t <= 1; ++t) {
    const glm::vec3 end = tip + side * float(t) - along * (t == 0 ? 0.0f : 0.15f);
    AddTube(m, fb, {heel, heel + (end - heel) * 0.55f, end}, {0.03f, 0.026f, 0.022f}, 6);
    AddEllipsoid(m, fb, end, glm::vec3(0.032f), 6, 4);
  }
  // The web between the toes.
  const glm::vec3 l = tip - side - along * 0.15f, r = tip + side - along * 0.15f;
  AddPolygon(m, fb, {{heel + up}, {l + up}, {tip + up}, {r + up}}, glm::vec3(0, 1, 0));
  AddPolygon(m, fb, {{heel - up}, {l - up}, {tip - up}, {r - up}}, glm::vec3(0, -1, 0));
}

void AddLegs(Mesh& m, const Brush& side, const Pose& p, const glm::mat4& torso, const Paints& c) {
  const Brush skin = side.With(c.skin);
  const glm::vec3 hip = glm::vec3(torso * glm::vec4(0.24f, -0.04f, 0.34f, 1));
  const glm::vec3 shoulder = glm::vec3(torso * glm::vec4(0.2f, -0.1f, -0.2f, 1));
  // Hind leg: plump thigh, thinner shin, long foot.
  AddTube(m, skin, {hip, (hip + p.knee) * 0.5f + glm::vec3(0.02f, 0.02f, 0), p.knee},
          {0.12f, 0.1f, 0.07f}, 10);
  AddEllipsoid(m, skin, p.knee, glm::vec3(0.07f), 8, 5);
  AddTube(m, skin, {p.knee, p.ankle}, {0.065f, 0.045f}, 8);
  AddEllipsoid(m, skin, p.ankle, glm::vec3(0.045f), 8, 5);
  AddFoot(m, side, p.ankle, p.toe, 0.22f, c.foot);
  // Front leg.
  AddTube(m, skin, {shoulder, p.elbow, p.hand + glm::vec3(0, 0.03f, 0)}, {0.075f, 0.055f, 0.045f},
          8);
  AddEllipsoid(m, skin, p.elbow, glm::vec3(0.055f), 8, 5);
  const glm::vec3 hand = p.hand + glm::vec3(0, 0.02f, 0);
  const glm::vec3 ahead =
      glm::normalize(glm::vec3(p.hand.x - shoulder.x, 0, p.hand.z - shoulder.z) +
                     glm::vec3(0.3f, 0, -0.6f)) *
      0.14f;
  AddFoot(m, side, hand, hand + ahead, 0.3f, c.foot);
}

}  // namespace

Mesh MakeFrog(int pose) {
  Mesh m;
  const Paints c{m.AddMaterial(Colour(0.33f, 0.78f, 0.18f, 0.05f, 0.3f)),
                 m.AddMaterial(Colour(0.13f, 0.45f, 0.08f)),
                 m.AddMaterial(Colour(0.93f, 0.95f, 0.55f)),
                 m.AddMaterial(Colour(1, 1, 1, 0.15f, 0.6f)),
                 m.AddMaterial(Colour(0.03f, 0.03f, 0.03f, 0, 0.8f)),
                 m.AddMaterial(Colour(0.1f, 0.3f, 0.05f)),
                 m.AddMaterial(Colour(0.5f, 0.85f, 0.25f))};
  const Pose p = PoseOf(pose);
  const glm::mat4 torso = Move({0, p.lift, 0}) * Turn(p.pitch, {1, 0, 0});
  const Brush base;
  const Brush body = base.At(torso);

  Brush skin = body.With(c.skin);
  skin.paint = [&c](glm::vec3 at, glm::vec3) { return at.y < -0.1f ? c.belly : c.skin; };
  AddEllipsoid(m, skin, {0, 0, 0.12f}, {0.36f, 0.25f, 0.47f}, 16, 10);
  Brush head = body.With(c.skin);
  head.paint = [&c](glm::vec3 at, glm::vec3) { return at.y < -0.04f ? c.belly : c.skin; };
  AddEllipsoid(m, head, {0, 0.06f, -0.3f}, {0.34f, 0.2f, 0.31f}, 16, 10);

  // Spots on the back: small domes just breaking the surface.
  const glm::vec3 spots[] = {{0, 0.2f, 0.2f},       {0.16f, 0.17f, 0.02f}, {-0.16f, 0.17f, 0.02f},
                             {0.13f, 0.16f, 0.38f}, {-0.12f, 0.15f, 0.4f}, {0, 0.21f, -0.1f}};
  for (glm::vec3 s : spots) AddEllipsoid(m, body.With(c.dark), s, {0.07f, 0.06f, 0.07f}, 8, 5);

  // Big round eyes with black pupils looking forward and a little outward.
  for (float sx : {-1.0f, 1.0f}) {
    const glm::vec3 centre(0.17f * sx, 0.24f, -0.36f);
    const glm::vec3 look = glm::normalize(glm::vec3(0.45f * sx, 0.25f, -1));
    AddEye(m, body, centre, 0.115f, look, 0.72f, c.white, c.black, 14, 9);
    // A green lid over the top of the eye.
    AddEllipsoid(m, body.With(c.skin), centre + glm::vec3(0, 0.035f, 0.02f), {0.125f, 0.08f, 0.11f},
                 12, 6);
    AddEllipsoid(m, body.With(c.mouth), {0.06f * sx, 0.15f, -0.575f}, glm::vec3(0.018f), 6, 4);
  }

  // A wide smile along the front of the head.
  std::vector<glm::vec3> smile;
  std::vector<float> smile_r;
  for (int i = -6; i <= 6; ++i) {
    const float a = glm::radians(11.0f * float(i));
    const float up = 0.035f * (float(i) / 6) * (float(i) / 6);
    smile.push_back(glm::vec3(0.335f * std::sin(a), 0.02f + up, -0.3f - 0.305f * std::cos(a)));
    smile_r.push_back(0.016f);
  }
  AddTube(m, body.With(c.mouth), smile, smile_r, 6);

  for (float sx : {-1.0f, 1.0f}) AddLegs(m, base.At(Size({sx, 1, 1})), p, torso, c);

  Transform(m, Size(glm::vec3(1.12f)));  // about 1.4 long sitting
  ToFileUnits(m, glm::vec3(kFrogScale));
  return m;
}

}  // namespace art::meshes
