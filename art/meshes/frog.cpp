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

// A webbed foot: a flat plate from the heel toward the tip, fanning out into three toes.
void AddFoot(Mesh& m, const Brush& b, glm::vec3 heel, glm::vec3 tip, float spread, int material) {
  const glm::vec3 along = tip - heel;
  const float length = glm::length(along);
  const glm::vec3 ahead = along / length;
  const glm::vec3 side = glm::normalize(glm::cross(along, glm::vec3(0, 1, 0)));
  const glm::vec3 up = glm::cross(side, ahead);
  const glm::mat4 plane(glm::vec4(ahead, 0), glm::vec4(side, 0), glm::vec4(up, 0),
                        glm::vec4(heel, 1));
  // Outline in (along, across) as fractions of the foot's length and half-width: the heel, then
  // the three toe tips with a shallow notch of web between each pair.
  const float w = spread * length;
  std::vector<glm::vec2> outline;
  for (glm::vec2 k : {glm::vec2(0, 0), glm::vec2(0.82f, 1.2f), glm::vec2(0.74f, 0.4f),
                      glm::vec2(1.08f, 0), glm::vec2(0.74f, -0.4f), glm::vec2(0.82f, -1.2f)})
    outline.push_back({k.x * length, k.y * w});
  AddSlab(m, b.With(material).At(plane), outline, 0.05f);
}

void AddLegs(Mesh& m, const Brush& side, const Pose& p, const glm::mat4& torso, const Paints& c) {
  const Brush skin = side.With(c.skin);
  const glm::vec3 hip = glm::vec3(torso * glm::vec4(0.24f, -0.04f, 0.34f, 1));
  const glm::vec3 shoulder = glm::vec3(torso * glm::vec4(0.2f, -0.1f, -0.2f, 1));
  // Hind leg: plump thigh, thinner shin, long foot.
  AddTube(m, skin, {hip, (hip + p.knee) * 0.5f + glm::vec3(0.02f, 0.02f, 0), p.knee},
          {0.12f, 0.1f, 0.07f}, 6);
  AddEllipsoid(m, skin, p.knee, glm::vec3(0.07f), 6, 3);
  AddTube(m, skin, {p.knee, p.ankle}, {0.065f, 0.045f}, 6);
  AddEllipsoid(m, skin, p.ankle, glm::vec3(0.045f), 5, 3);
  AddFoot(m, side, p.ankle, p.toe, 0.22f, c.foot);
  // Front leg.
  AddTube(m, skin, {shoulder, p.elbow, p.hand + glm::vec3(0, 0.03f, 0)}, {0.075f, 0.055f, 0.045f},
          6);
  AddEllipsoid(m, skin, p.elbow, glm::vec3(0.055f), 5, 3);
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
  AddEllipsoid(m, skin, {0, 0, 0.12f}, {0.36f, 0.25f, 0.47f}, 10, 7);
  Brush head = body.With(c.skin);
  head.paint = [&c](glm::vec3 at, glm::vec3) { return at.y < -0.04f ? c.belly : c.skin; };
  AddEllipsoid(m, head, {0, 0.06f, -0.3f}, {0.34f, 0.2f, 0.31f}, 12, 6);

  // Spots on the back: small domes just breaking the surface.
  const glm::vec3 spots[] = {{0, 0.2f, 0.2f},       {0.16f, 0.17f, 0.02f}, {-0.16f, 0.17f, 0.02f},
                             {0.13f, 0.16f, 0.38f}, {-0.12f, 0.15f, 0.4f}, {0, 0.21f, -0.1f}};
  // Each is a shallow cone standing on the skin along its normal, its rim sunk below the facets;
  // shaded smooth it reads as a dome.
  const glm::vec3 trunk_centre(0, 0, 0.12f), trunk_radii(0.36f, 0.25f, 0.47f);
  const Brush spot = body.With(c.dark).Smooth(80);
  for (glm::vec3 s : spots) {
    const glm::vec3 unit = glm::normalize((s - trunk_centre) / trunk_radii);
    const glm::vec3 normal = glm::normalize(unit / trunk_radii);
    AddLathe(m, spot.At(Move(trunk_centre + unit * trunk_radii) * Facing(normal)),
             {{0.08f, -0.02f}, {0, 0.022f}}, 6);
  }

  // Big round eyes with black pupils looking forward and a little outward.
  for (float sx : {-1.0f, 1.0f}) {
    const glm::vec3 centre(0.17f * sx, 0.24f, -0.36f);
    const glm::vec3 look = glm::normalize(glm::vec3(0.45f * sx, 0.25f, -1));
    AddEye(m, body, centre, 0.115f, look, 0.72f, c.white, c.black, 8, 4);
    // A green lid over the top of the eye: a dome whose open rim hides inside the eye.
    AddLathe(m,
             body.With(c.skin).Smooth(70).At(Move(centre + glm::vec3(0, 0.035f, 0.02f)) *
                                             Size({0.125f, 0.08f, 0.11f})),
             {{0.97f, -0.25f}, {0.75f, 0.66f}, {0, 1}}, 8);
    AddEllipsoid(m, body.With(c.mouth), {0.06f * sx, 0.15f, -0.575f}, glm::vec3(0.018f), 4, 2);
  }

  // A wide smile along the front of the head.
  std::vector<glm::vec3> smile;
  std::vector<float> smile_r;
  for (int i = -3; i <= 3; ++i) {
    const float a = glm::radians(22.0f * float(i));
    const float up = 0.035f * (float(i) / 3) * (float(i) / 3);
    smile.push_back(glm::vec3(0.335f * std::sin(a), 0.02f + up, -0.3f - 0.305f * std::cos(a)));
    smile_r.push_back(0.016f);
  }
  AddTube(m, body.With(c.mouth), smile, smile_r, 4);

  for (float sx : {-1.0f, 1.0f}) AddLegs(m, base.At(Size({sx, 1, 1})), p, torso, c);

  Transform(m, Size(glm::vec3(1.12f)));  // about 1.4 long sitting
  ToFileUnits(m, glm::vec3(kFrogScale));
  return m;
}

}  // namespace art::meshes
