// The playfield at y = 0: meadow, road with markings, verge, the river's channel with its bed,
// the far bank, and trees and flowers out toward the horizon.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

constexpr float kFar = 850;  // the ground's edge, well inside the sky
constexpr float kRoadNear = 16.5f, kRoadFar = -12.5f;
constexpr float kBankNear = -35, kBankFar = -62, kBed = -3;

// A flat rectangle on the plane y = h between x0..x1 and z0..z1, facing up.
void Flat(Mesh& m, int material, float x0, float x1, float z0, float z1, float h = 0) {
  AddPolygon(m, Brush{}.With(material),
             {{{x0, h, z0}}, {{x1, h, z0}}, {{x1, h, z1}}, {{x0, h, z1}}}, {0, 1, 0});
}

// Grass in mown stripes near the playfield, plain beyond.
void Meadow(Mesh& m, int light, int dark, float z0, float z1) {
  constexpr float kStripes = 64, kWidth = 4;
  Flat(m, dark, -kFar, -kStripes, z0, z1);
  Flat(m, dark, kStripes, kFar, z0, z1);
  for (float x = -kStripes; x < kStripes; x += kWidth)
    Flat(m, int(std::lround((x + kStripes) / kWidth)) % 2 == 0 ? light : dark, x, x + kWidth, z0,
         z1);
}

void Road(Mesh& m, int asphalt, int paving, int white, int yellow) {
  Flat(m, paving, -kFar, kFar, kRoadNear, kRoadNear + 1.3f);
  Flat(m, asphalt, -kFar, kFar, kRoadFar, kRoadNear);
  Flat(m, paving, -kFar, kFar, kRoadFar - 1.3f, kRoadFar);
  constexpr float kLine = 0.02f;
  // Solid edge lines, a double yellow line between the two directions, dashes between lanes.
  Flat(m, white, -kFar, kFar, 15.85f, 16.1f, kLine);
  Flat(m, white, -kFar, kFar, -12.1f, -11.85f, kLine);
  Flat(m, yellow, -kFar, kFar, 1.7f, 1.9f, kLine);
  Flat(m, yellow, -kFar, kFar, 2.1f, 2.3f, kLine);
  for (float lane : {9.5f, -5.5f})
    for (float x = -180; x < 180; x += 6)
      Flat(m, white, x, x + 3, lane - 0.12f, lane + 0.12f, kLine);
}

void Channel(Mesh& m, int earth, int bed, int stone) {
  // Near and far walls face into the channel.
  AddPolygon(m, Brush{}.With(earth),
             {{{-kFar, 0, kBankNear}},
              {{kFar, 0, kBankNear}},
              {{kFar, kBed, kBankNear}},
              {{-kFar, kBed, kBankNear}}},
             {0, 0, -1});
  AddPolygon(m, Brush{}.With(earth),
             {{{-kFar, 0, kBankFar}},
              {{kFar, 0, kBankFar}},
              {{kFar, kBed, kBankFar}},
              {{-kFar, kBed, kBankFar}}},
             {0, 0, 1});
  Flat(m, bed, -kFar, kFar, kBankFar, kBankNear, kBed);
  // Pebbles on the bed, seen only through the water: smooth four-sided lumps, each turned its
  // own way.
  Scatter rnd(11);
  for (int i = 0; i < 26; ++i) {
    const glm::vec3 at(rnd.Between(-60, 60), kBed, rnd.Between(kBankFar + 1, kBankNear - 1));
    const float r = rnd.Between(0.35f, 0.95f), stretch = rnd.Between(0.7f, 1.2f);
    AddEllipsoid(m,
                 Brush{}.With(stone).Smooth(180).At(Move(at) * Turn(rnd.Between(0, 90), {0, 1, 0})),
                 {0, 0, 0}, {r, r * 0.45f, r * stretch}, 4, 2);
  }
}

struct TreePaint {
  int trunk, crowns[3], pine;
};

// Trees stand 30 units or more from the playfield, so they are built coarse: a three-sided
// trunk, a few facets per crown, and no caps where the trunk ends inside the crown or under the
// ground.
void Tree(Mesh& m, const TreePaint& p, glm::vec3 at, float size, int kind) {
  AddLathe(m, Brush{}.With(p.trunk).Smooth(100).At(Move(at)),
           {{size * 0.07f, -0.2f}, {size * 0.05f, size * 0.5f}}, 3);
  if (kind == 0) {  // a pine: two stacked cones, each closed by a flat pentagon underneath
    for (int k = 0; k < 2; ++k) {
      const float base = size * (0.3f + 0.3f * float(k)), r = size * (0.33f - 0.09f * float(k));
      const Brush pine = Brush{}.With(p.pine).At(Move(at));
      AddLathe(m, pine, {{r, base}, {0, base + size * 0.5f}}, 5);
      std::vector<Corner> floor;
      for (int j = 0; j < 5; ++j) {
        const float a = glm::radians(72.0f * float(j));
        floor.push_back({{r * std::cos(a), base, r * std::sin(a)}});
      }
      AddPolygon(m, pine, floor, {0, -1, 0});
    }
    return;
  }
  // A broadleaf crown: a smooth blob of twenty facets with a smaller one of eight bulging from
  // one side, turned so that its corners fall between the big one's.
  const Brush crown = Brush{}.With(p.crowns[kind % 3]).Smooth(100);
  AddEllipsoid(m, crown, at + glm::vec3(0, size * 0.7f, 0), glm::vec3(size * 0.4f), 5, 3);
  const float side = kind % 2 == 0 ? 1.0f : -1.0f;
  AddEllipsoid(
      m,
      crown.At(Move(at + glm::vec3(side * size * 0.24f, size * 0.56f, side * size * 0.1f)) *
               Turn(45, {0, 1, 0})),
      {0, 0, 0}, glm::vec3(size * 0.28f), 4, 2);
}

// The overhead view looks down from 80 units over the playfield's middle line wherever the frog
// is (z from -70 to 21.6), with half a unit of sight to each side per unit of depth, two thirds
// across: it sees the ground out to x = +-54 and 40 units before and behind the frog. A tree
// standing there, up to 12 tall and 6 wide, would rise toward the camera and be cut by the
// picture's edge into a shard; trees keep clear of that corridor.
bool InOverheadView(float x, float z) {
  return std::abs(x) < 60 && z > -116 && z < 68;
}

void Trees(Mesh& m, const TreePaint& p) {
  Scatter rnd(5);
  for (int i = 0; i < 40; ++i) {
    const bool behind = i % 2 == 0;
    float x = 0, z = 0;
    do {
      x = rnd.Between(-170, 170);
      z = behind ? rnd.Between(46, 170) : rnd.Between(-215, -82);
    } while (InOverheadView(x, z));
    Tree(m, p, {x, 0, z}, rnd.Between(6, 11), int(rnd.Next() * 4));
  }
}

// Flowers of five petals with a raised middle; far ones get a coarser middle (middle_sides).
void Flowers(Mesh& m, const int colours[3], int middle, float z0, float z1, int count,
             int middle_sides, std::uint32_t seed) {
  Scatter rnd(seed);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at(rnd.Between(-45, 45), 0.03f, rnd.Between(z0, z1));
    std::vector<Corner> petals;
    for (int k = 0; k < 5; ++k) {
      const float a = glm::radians(72.0f * float(k));
      petals.push_back({at + glm::vec3(0.23f * std::cos(a), 0, 0.23f * std::sin(a))});
    }
    AddPolygon(m, Brush{}.With(colours[i % 3]), petals, {0, 1, 0});
    // The yellow middle: a low cap on the petals, shaded round.
    AddLathe(m, Brush{}.With(middle).Smooth(90).At(Move(at)), {{0.08f, 0}, {0, 0.05f}},
             middle_sides);
  }
}

// Lily pads afloat near the banks and clumps of reeds with cattails on them, out beyond the
// stretch where the logs drift. Each of the four rows (two banks, two sides) is split into
// equal stretches with one pad and one clump at a random place in each, so no row looks bare.
void RiverSide(Mesh& m, int pad, int bloom, int reed, int cattail) {
  constexpr int kPerRow = 14;
  // Distance from the middle for item i of 4 * kPerRow spread over from..to.
  auto along = [](Scatter& rnd, int i, float from, float to) {
    const float stretch = (to - from) / kPerRow;
    return from + stretch * (float(i / 4) + rnd.Between(0.1f, 0.9f));
  };
  Scatter rnd(9);
  for (int i = 0; i < 4 * kPerRow; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const float x = side * along(rnd, i, 48, 140);
    const float z = i % 4 < 2 ? rnd.Between(-37.5f, -35.8f) : rnd.Between(-61.2f, -59.5f);
    const float r = rnd.Between(0.6f, 1.1f), turn = rnd.Between(0, 360);
    std::vector<Corner> leaf = {{{x, -0.37f, z}}};
    for (int k = 0; k < 6; ++k) {  // a round leaf with one notch
      const float a = glm::radians(turn + 52.0f * float(k) + 26.0f);
      leaf.push_back({{x + r * std::cos(a), -0.37f, z + r * std::sin(a)}});
    }
    AddPolygon(m, Brush{}.With(pad), leaf, {0, 1, 0});
    if (i % 3 == 0)
      AddEllipsoid(m, Brush{}.With(bloom).Smooth(180), {x, -0.3f, z}, {0.22f, 0.14f, 0.22f}, 4, 2);
  }
  for (int i = 0; i < 4 * kPerRow; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const glm::vec3 at(side * along(rnd, i, 46, 130), 0, i % 4 < 2 ? -34.6f : -62.4f);
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 foot = at + glm::vec3(rnd.Between(-0.4f, 0.4f), 0, rnd.Between(-0.3f, 0.3f));
      const float h = rnd.Between(1.4f, 2.4f);
      const glm::vec3 lean(rnd.Between(-0.3f, 0.3f), h, rnd.Between(-0.2f, 0.2f));
      // A slim three-sided spike from below the ground to its tip, sheared to lean.
      glm::mat4 slant(1);
      slant[1] = glm::vec4(lean / h, 0);
      AddLathe(m, Brush{}.With(reed).Smooth(130).At(Move(foot) * slant), {{0.06f, -0.1f}, {0, h}},
               3);
      if (k == 0)
        AddEllipsoid(m, Brush{}.With(cattail).Smooth(180), foot + lean - glm::vec3(0, 0.35f, 0),
                     {0.09f, 0.25f, 0.09f}, 3, 2);
    }
  }
}

}  // namespace

Mesh MakeGround() {
  Mesh m;
  const int grass = m.AddMaterial(Colour(0.36f, 0.68f, 0.2f));
  const int grass2 = m.AddMaterial(Colour(0.32f, 0.62f, 0.18f));
  const int lawn = m.AddMaterial(Colour(0.45f, 0.78f, 0.27f));
  const int lawn2 = m.AddMaterial(Colour(0.4f, 0.72f, 0.24f));
  const int asphalt = m.AddMaterial(Colour(0.28f, 0.28f, 0.31f));
  const int paving = m.AddMaterial(Colour(0.72f, 0.7f, 0.66f));
  const int white = m.AddMaterial(Colour(0.95f, 0.95f, 0.95f, 0.1f));
  const int yellow = m.AddMaterial(Colour(1.0f, 0.82f, 0.1f, 0.1f));
  const int sand = m.AddMaterial(Colour(0.82f, 0.72f, 0.48f));
  const int earth = m.AddMaterial(Colour(0.46f, 0.34f, 0.22f));
  const int bed = m.AddMaterial(Colour(0.62f, 0.56f, 0.38f));
  const int stone = m.AddMaterial(Colour(0.55f, 0.55f, 0.52f));
  const TreePaint trees{
      m.AddMaterial(Colour(0.42f, 0.27f, 0.13f)),
      {m.AddMaterial(Colour(0.22f, 0.55f, 0.15f)), m.AddMaterial(Colour(0.3f, 0.62f, 0.18f)),
       m.AddMaterial(Colour(0.42f, 0.66f, 0.16f))},
      m.AddMaterial(Colour(0.12f, 0.42f, 0.2f))};
  const int petals[3] = {m.AddMaterial(Colour(1, 1, 1, 0.1f)),
                         m.AddMaterial(Colour(1, 0.5f, 0.7f, 0.1f)),
                         m.AddMaterial(Colour(0.6f, 0.5f, 1, 0.1f))};
  const int middle = m.AddMaterial(Colour(1, 0.85f, 0.1f, 0.1f));
  const int pad = m.AddMaterial(Colour(0.25f, 0.62f, 0.2f));
  const int bloom = m.AddMaterial(Colour(1, 0.55f, 0.75f, 0.15f));
  const int reed = m.AddMaterial(Colour(0.35f, 0.6f, 0.2f));
  const int cattail = m.AddMaterial(Colour(0.45f, 0.28f, 0.14f));

  Meadow(m, grass, grass2, kRoadNear + 9.5f, kFar);            // behind the start
  Meadow(m, lawn, lawn2, kRoadNear + 1.3f, kRoadNear + 9.5f);  // the start meadow
  Road(m, asphalt, paving, white, yellow);
  Meadow(m, lawn, lawn2, -30, kRoadFar - 1.3f);  // the verge with the hedge
  Flat(m, sand, -kFar, kFar, kBankNear, -30);    // near bank
  Channel(m, earth, bed, stone);
  RiverSide(m, pad, bloom, reed, cattail);
  Flat(m, sand, -kFar, kFar, kBankFar - 1.5f, kBankFar);  // far bank
  Meadow(m, grass, grass2, -kFar, kBankFar - 1.5f);       // far meadow
  Trees(m, trees);
  Flowers(m, petals, middle, kRoadNear + 2, kRoadNear + 9, 40, 4, 3);
  Flowers(m, petals, middle, -29, -14.5f, 30, 4, 4);
  Flowers(m, petals, middle, -80, -70, 30, 3, 6);
  return m;
}

Mesh MakeWater() {
  Mesh m;
  Material surface = Colour(0.45f, 0.75f, 0.9f, 0.1f, 0.6f);
  surface.face.a = 0.6f;
  surface.power = 30;
  const int water = m.AddMaterial(surface);
  constexpr float kY = -0.4f, kTile = 6;  // the caustic picture repeats every kTile units
  for (float x = -kFar; x < kFar; x += 50) {
    std::vector<Corner> q;
    for (glm::vec2 c : {glm::vec2(x, kBankNear), glm::vec2(x + 50, kBankNear),
                        glm::vec2(x + 50, kBankFar), glm::vec2(x, kBankFar)})
      q.push_back({{c.x, kY, c.y}, c / kTile});
    AddPolygon(m, Brush{}.With(water), q, {0, 1, 0});
  }
  m.textured = true;
  return m;
}

}  // namespace art::meshes
