// Every mesh file the game loads: present after the build, read by the game's loader, wound
// consistently with its normals, of the size the game shows after its scale, facing the way the
// game moves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/x_file_reader.h"

namespace {

using rm::Vector;

Vector Sub(Vector a, Vector b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector Cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector a, Vector b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A loaded, scaled mesh and questions about it.
struct Loaded {
  rm::MeshBuilder mesh{std::make_shared<rm::XFileImporter>(PONDIX_MESH_READER)};
  rm::Box box;

  Vector Size() const { return Sub(box.max, box.min); }
  Vector Centre() const {
    return {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  }
  // Average position of the vertices of the faces whose group matches.
  Vector CentreOf(const std::function<bool(const rm::MeshGroup&)>& match) const {
    const rm::MeshData& d = mesh.Data();
    Vector sum;
    int n = 0;
    for (const rm::MeshFace& f : d.faces) {
      if (!match(d.groups[f.group])) continue;
      for (std::uint32_t v : f.v) {
        sum = {sum.x + d.vertices[v].position.x, sum.y + d.vertices[v].position.y,
               sum.z + d.vertices[v].position.z};
        ++n;
      }
    }
    EXPECT_GT(n, 0) << "no faces of that colour in " << mesh.File();
    return n ? Vector{sum.x / n, sum.y / n, sum.z / n} : Vector{};
  }
};

bool Near(const rm::Color& c, float r, float g, float b) {
  return std::abs(c.r - r) < 0.06f && std::abs(c.g - g) < 0.06f && std::abs(c.b - b) < 0.06f;
}
bool White(const rm::MeshGroup& g) {
  return Near(g.diffuse, 1, 1, 1);
}

struct Range {
  float lo, hi;
};

struct Case {
  std::string file;
  Vector scale;   // as the game scales the file
  Range x, y, z;  // expected extent after scaling (world or camera units)
  std::function<void(const Loaded&)> facing;  // extra checks of orientation and placement
};

void In(float v, Range r, const std::string& what) {
  EXPECT_GE(v, r.lo) << what;
  EXPECT_LE(v, r.hi) << what;
}

const Range kAny{0, 1e6f};

// The letter P begins the text: its stem runs the full height at the left edge, so a mirrored text
// (whose left edge would be the last letter) is caught.
void StemAtLeft(const Loaded& l) {
  const rm::MeshData& d = l.mesh.Data();
  const float edge = l.box.min.x + l.Size().x * 0.02f;
  float lo = 1e9f, hi = -1e9f;
  for (const rm::MeshVertex& v : d.vertices)
    if (v.position.x <= edge) {
      lo = std::min(lo, v.position.y);
      hi = std::max(hi, v.position.y);
    }
  EXPECT_GT(hi - lo, l.Size().y * 0.75f) << l.mesh.File() << " does not start with a full stem";
}

// Block letters show their bright fronts to a camera looking along +z and keep their darker
// colour for the sides and back: the faces toward -z carry far more brightness than those toward
// +z.
void FrontsFaceCamera(const Loaded& l) {
  const rm::MeshData& d = l.mesh.Data();
  float toward = 0, away = 0;
  for (const rm::MeshFace& f : d.faces) {
    const Vector a = d.vertices[f.v[0]].position;
    const Vector n =
        Cross(Sub(d.vertices[f.v[1]].position, a), Sub(d.vertices[f.v[2]].position, a));
    const float area = std::sqrt(Dot(n, n)) / 2;
    if (area == 0) continue;
    const rm::MeshGroup& g = d.groups[f.group];
    // What the face shows unlit by the sun: its colour under the ambient light plus its glow.
    const float bright = 0.9f * (g.diffuse.r + g.diffuse.g + g.diffuse.b) + g.emissive.r +
                         g.emissive.g + g.emissive.b;
    if (n.z / (2 * area) < -0.99f) toward += area * bright;
    if (n.z / (2 * area) > 0.99f) away += area * bright;
  }
  EXPECT_GT(toward, 1.5f * away) << l.mesh.File() << " shows its back to the camera";
}

void CentredOnOrigin(const Loaded& l) {
  EXPECT_NEAR(l.Centre().x, 0, 0.05f) << l.mesh.File();
  EXPECT_NEAR(l.Centre().y, 0, 0.05f) << l.mesh.File();
}

// The end texts read over any ground: a dark rim sticks out around the bright letters on all four
// sides, behind their fronts.
void DarkRimAround(const Loaded& l) {
  const rm::MeshData& d = l.mesh.Data();
  const auto dark = [](const rm::MeshGroup& g) {
    return g.diffuse.r + g.diffuse.g + g.diffuse.b < 0.3f && g.emissive.r + g.emissive.g < 0.05f;
  };
  rm::Box rim{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}}, letters = rim;
  for (const rm::MeshFace& f : d.faces) {
    rm::Box& box = dark(d.groups[f.group]) ? rim : letters;
    for (std::uint32_t v : f.v) {
      const Vector p = d.vertices[v].position;
      box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
      box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
  }
  // The rim's width: at least about 2% of the letters' height on every side.
  const float margin = 0.02f * (letters.max.y - letters.min.y);
  EXPECT_LT(rim.min.x, letters.min.x - margin) << l.mesh.File();
  EXPECT_GT(rim.max.x, letters.max.x + margin) << l.mesh.File();
  EXPECT_LT(rim.min.y, letters.min.y - margin) << l.mesh.File();
  EXPECT_GT(rim.max.y, letters.max.y + margin) << l.mesh.File();
  EXPECT_GT(rim.min.z, letters.min.z) << l.mesh.File() << ": the rim lies behind the fronts";
}

void FrogNoseAtMinusZ(const Loaded& l) {
  EXPECT_LT(l.CentreOf(White).z, l.Centre().z) << "eyes of " << l.mesh.File();
}

std::vector<Case> Cases() {
  const Vector vehicle{0.07f, 0.06f, 0.07f}, frog{0.03f, 0.03f, 0.03f}, fish{0.08f, 0.08f, 0.08f},
      menu{0.015f, 0.015f, 0.02f}, bar{0.012f, 0.0045f, 0.013f};
  auto vehicle_front = [](const Loaded& l) {
    // Lamps glow: the pale ones at the front, the red ones at the back.
    const Vector head = l.CentreOf([](const rm::MeshGroup& g) {
      return Near(g.diffuse, 1, 0.95f, 0.7f) && g.emissive.r > 0.3f;
    });
    const Vector tail = l.CentreOf([](const rm::MeshGroup& g) {
      return Near(g.diffuse, 0.95f, 0.1f, 0.08f) && g.emissive.r > 0.3f;
    });
    EXPECT_LT(head.z, -2.5f) << "headlights of " << l.mesh.File();
    EXPECT_GT(tail.z, 2.5f) << "tail lights of " << l.mesh.File();
    EXPECT_NEAR(l.box.min.y, 0, 0.02f) << "wheels of " << l.mesh.File() << " stand on the road";
  };
  auto eyes_ahead = [](const Loaded& l) {
    EXPECT_GT(l.CentreOf(White).z, l.Centre().z) << "eyes of " << l.mesh.File();
  };
  std::vector<Case> cases = {
      {"log.x", {0.1f, 0.1f, 0.1f}, {6.2f, 6.8f}, {1.1f, 1.6f}, {1.1f, 1.6f}, nullptr},
      {"bush.x",
       {0.16f, 0.13f, 0.15f},
       {6.0f, 6.8f},
       {2.6f, 3.4f},
       {2.6f, 3.4f},
       [](const Loaded& l) { EXPECT_NEAR(l.box.min.y, 0, 0.3f); }},
      {"truck.x", vehicle, {2.6f, 3.0f}, {2.2f, 3.0f}, {6.8f, 7.6f}, vehicle_front},
      {"car.x", vehicle, {2.6f, 3.0f}, {2.0f, 2.8f}, {5.6f, 6.6f}, vehicle_front},
      {"wagon.x", vehicle, {2.6f, 3.0f}, {2.2f, 3.0f}, {6.0f, 7.0f}, vehicle_front},
      {"fish1.x", fish, kAny, {0.6f, 1.6f}, {2.1f, 2.7f}, eyes_ahead},
      {"fish2.x", fish, kAny, {0.6f, 1.6f}, {2.1f, 2.7f}, eyes_ahead},
      {"fish3.x", fish, kAny, {0.6f, 1.6f}, {2.1f, 2.7f}, eyes_ahead},
      {"fish4.x", fish, kAny, {0.6f, 1.6f}, {2.1f, 2.7f}, eyes_ahead},
      {"bee1.x", {0.02f, 0.02f, 0.02f}, kAny, kAny, {0.5f, 0.75f}, eyes_ahead},
      {"bee2.x", {0.02f, 0.02f, 0.02f}, kAny, kAny, {0.5f, 0.75f}, eyes_ahead},
      {"fly1.x",
       {0.016f, 0.016f, 0.016f},
       kAny,
       kAny,
       {0.28f, 0.45f},
       [](const Loaded& l) {
         EXPECT_GT(l.CentreOf([](const rm::MeshGroup& g) {
                      return g.diffuse.r > 0.7f && g.diffuse.g < 0.2f;
                    }).z,
                   l.Centre().z);
       }},
      {"fly2.x", {0.016f, 0.016f, 0.016f}, kAny, kAny, {0.28f, 0.45f}, nullptr},
      {"apple.x",
       {0.02f, 0.02f, 0.02f},
       {0.9f, 1.1f},
       {1.0f, 1.3f},
       {0.9f, 1.1f},
       [](const Loaded& l) {
         const Vector stem =
             l.CentreOf([](const rm::MeshGroup& g) { return Near(g.diffuse, 0.4f, 0.24f, 0.1f); });
         EXPECT_GT(stem.y, 0.8f) << "the stem sits on top";
       }},
      {"title.x",
       menu,
       {1.3f, 2.2f},
       {0.3f, 0.55f},
       {0.02f, 0.15f},
       [](const Loaded& l) {
         CentredOnOrigin(l);
         FrontsFaceCamera(l);
         StemAtLeft(l);
       }},
      {"menuplay.x",
       menu,
       {0.4f, 0.8f},
       {0.12f, 0.25f},
       {0.01f, 0.1f},
       [](const Loaded& l) {
         EXPECT_NEAR(l.box.min.x, 0, 0.01f) << "the item starts at its origin";
         EXPECT_NEAR(l.Centre().y, 0, 0.02f);
         FrontsFaceCamera(l);
         StemAtLeft(l);
       }},
      {"menuquit.x",
       menu,
       {0.4f, 0.8f},
       {0.12f, 0.25f},
       {0.01f, 0.1f},
       [](const Loaded& l) {
         EXPECT_NEAR(l.box.min.x, 0, 0.01f) << "the item starts at its origin";
         EXPECT_NEAR(l.Centre().y, 0, 0.03f);
         FrontsFaceCamera(l);
       }},
      {"youwon.x",
       {0.02f, 0.02f, 0.02f},
       {1.5f, 1.7f},
       {0.1f, 0.4f},
       {0.01f, 0.1f},
       [](const Loaded& l) {
         CentredOnOrigin(l);
         FrontsFaceCamera(l);
         DarkRimAround(l);
       }},
      {"gameover.x",
       {0.02f, 0.02f, 0.02f},
       {1.5f, 1.7f},
       {0.1f, 0.4f},
       {0.01f, 0.1f},
       [](const Loaded& l) {
         CentredOnOrigin(l);
         FrontsFaceCamera(l);
         DarkRimAround(l);
       }},
      {"credits.x",
       {0.4f, 0.4f, 0.4f},
       {0.6f, 1.3f},
       {0.3f, 0.7f},
       {0.01f, 0.1f},
       [](const Loaded& l) {
         // Hung at y -1.8 under the camera: the board shows between the lowest menu item
         // (y -0.3) and the bottom of the view (y -1 at that distance).
         EXPECT_GT(l.box.min.y - 1.8f, -1.0f);
         EXPECT_LT(l.box.max.y - 1.8f, -0.4f);
         // It spins about the frame's y axis: centred on it, so it stays on screen.
         EXPECT_NEAR(l.Centre().x, 0, 0.02f);
         EXPECT_NEAR(l.Centre().z, 0, 0.02f);
         bool named = false;
         for (const rm::MeshGroup& g : l.mesh.Data().groups)
           named |= g.texture_file == "credits.bmp";
         EXPECT_TRUE(named);
       }},
      {"scorebar.x", bar, {1.5f, 1.95f}, {0.04f, 0.12f}, kAny, nullptr},
      {"energybar.x", bar, {1.5f, 1.95f}, {0.04f, 0.12f}, kAny, nullptr},
      {"wheel.x",
       {0.01f, 0.007f, 0.007f},
       {0.06f, 0.16f},
       {0.06f, 0.16f},
       {0.01f, 0.05f},
       [](const Loaded& l) {
         // In front of the bar it rides on: nearer the camera than the bar's front.
         EXPECT_LT(l.box.min.z, -0.01f);
       }},
      {"sky.x",
       {3.6f, 3.6f, 3.6f},
       {1700, 1900},
       kAny,
       {1700, 1900},
       [](const Loaded& l) {
         EXPECT_NEAR(l.box.max.y, 900, 30);
         EXPECT_LT(l.box.min.y, -50) << "the dome reaches below the horizon";
         // Seen from inside: every normal points back toward the centre.
         for (const rm::MeshVertex& v : l.mesh.Data().vertices)
           EXPECT_LT(Dot(v.normal, v.position), 0);
         EXPECT_EQ(l.mesh.Data().groups.at(0).texture_file, "clouds.bmp");
       }},
      {"ground.x",
       {1, 1, 1},
       {1200, 2000},
       kAny,
       {1200, 2000},
       [](const Loaded& l) {
         In(l.box.min.y, {-3.5f, -2.9f}, "the riverbed with its pebbles");
         EXPECT_LT(l.box.min.z, -75);
         EXPECT_GT(l.box.max.z, 26);
       }},
      {"water.x",
       {1, 1, 1},
       {120, 2000},
       {0, 0.01f},
       {26.5f, 27.5f},
       [](const Loaded& l) {
         EXPECT_NEAR(l.box.min.y, -0.4f, 0.01f);
         EXPECT_NEAR(l.box.max.z, -35, 0.1f);
         EXPECT_NEAR(l.box.min.z, -62, 0.1f);
         float u_lo = 1e9f, u_hi = -1e9f;
         for (const rm::MeshVertex& v : l.mesh.Data().vertices) {
           EXPECT_GT(v.normal.y, 0.99f);
           u_lo = std::min(u_lo, v.u);
           u_hi = std::max(u_hi, v.u);
         }
         EXPECT_GT(u_hi - u_lo, 20) << "the caustic picture repeats every few units";
         for (const rm::MeshGroup& g : l.mesh.Data().groups) {
           EXPECT_LT(g.diffuse.a, 1) << "the fish shows through";
           EXPECT_EQ(g.texture_file, "");
         }
       }},
  };
  const std::string poses[] = {"frog1.x", "frog2.x", "frog3.x", "frog4.x", "frog5.x", "frog.x"};
  for (const std::string& f : poses) {
    const bool rest = f == "frog1.x" || f == "frog.x";
    cases.push_back({f,
                     frog,
                     {0.6f, 1.8f},
                     {0.4f, 1.4f},
                     rest ? Range{1.2f, 1.6f} : Range{1.1f, 2.7f},
                     [rest](const Loaded& l) {
                       FrogNoseAtMinusZ(l);
                       if (rest) {
                         EXPECT_NEAR(l.box.min.y, 0, 0.05f) << "sits on its feet";
                       }
                     }});
  }
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.file;
}

class MeshFiles : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // Files, and the textures they name, are read relative to the program directory.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(PONDIX_BIN_DIR);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_P(MeshFiles, LoadsWithItsShapeSizeAndFacing) {
  const Case& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(c.file)) << c.file << " is missing from " << PONDIX_BIN_DIR;
  Loaded l;
  ASSERT_NO_THROW(l.mesh.LoadFromFile(c.file));
  ASSERT_GT(l.mesh.GetFaceCount(), 0);
  l.mesh.ScaleMesh(c.scale.x, c.scale.y, c.scale.z);
  l.box = l.mesh.GetBox();

  // Faces wound clockwise from the front agree with the normals the file gives their corners.
  const rm::MeshData& d = l.mesh.Data();
  int against = 0;
  for (const rm::MeshFace& f : d.faces) {
    const Vector n = Cross(Sub(d.vertices[f.v[1]].position, d.vertices[f.v[0]].position),
                           Sub(d.vertices[f.v[2]].position, d.vertices[f.v[0]].position));
    for (std::uint32_t v : f.v)
      if (Dot(n, d.vertices[v].normal) <= 0) ++against;
  }
  EXPECT_EQ(against, 0) << "corners whose normal points behind their face";

  In(l.Size().x, c.x, c.file + " width (x)");
  In(l.Size().y, c.y, c.file + " height (y)");
  In(l.Size().z, c.z, c.file + " length (z)");
  if (c.facing) c.facing(l);
}

INSTANTIATE_TEST_SUITE_P(Art, MeshFiles, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.file.substr(0, info.param.file.size() - 2);
                           return name;
                         });

TEST(MeshFiles, TrucksAreTheLongestVehicles) {
  auto length = [](const std::string& file) {
    rm::MeshBuilder m(std::make_shared<rm::XFileImporter>(PONDIX_MESH_READER));
    m.LoadFromFile(std::string(PONDIX_BIN_DIR) + "/" + file);
    return m.GetBox().max.z - m.GetBox().min.z;
  };
  EXPECT_GT(length("truck.x"), length("car.x"));
  EXPECT_GT(length("truck.x"), length("wagon.x"));
}

}  // namespace
