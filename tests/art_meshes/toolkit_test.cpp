// The mesh toolkit: what it writes is what the game's loader reads back, and its normals are
// round where shapes are round and crisp where they are boxy, whichever way a part is mirrored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "bmp.h"
#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/x_file_reader.h"
#include "meshes/font.h"
#include "meshes/shapes.h"
#include "meshes/xfile.h"

namespace art::meshes {
namespace {

namespace fs = std::filesystem;

// Builds small meshes with the toolkit and checks them by geometry, not by stored order. The round
// trip writes a compiled mesh to a directory removed at scope exit, loads it with the game's
// importer and compares sorted corner records, so the two sides may share vertices or order faces
// differently. The normals tests look at Compile's output, where an undrawn polygon counts for
// shading only. The lettering tests stop a step earlier, at the polygons AddText leaves in the
// mesh, and the rim test flattens these to outlines and probes them with a grid of points.
class TempDir {
 public:
  // The process id keeps parallel test runs apart. Within one process the name is the same each
  // time, so only one instance may live at once: a second would share the directory and lose it
  // when the first goes.
  TempDir() : path_(fs::temp_directory_path() / ("art_meshes_" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One triangle corner as a comparable record: position, normal, texture coordinates, to 1e-4 (the
// file keeps six decimals).
using CornerRecord = std::array<long, 8>;

// Scaling and rounding to integers gives records that sort and compare exactly: 0.25 becomes 2500.
// At most eight values fit, and places not given stay 0.
CornerRecord Record(std::initializer_list<float> values) {
  CornerRecord r{};
  std::size_t i = 0;
  for (float v : values) r[i++] = std::lround(double(v) * 1e4);
  return r;
}

// Each triangle contributes three records, looked up through its indices, so vertex numbering
// drops out. Sorting drops triangle order too, and with it which corners belong together.
std::vector<CornerRecord> Corners(const IndexedMesh& m) {
  std::vector<CornerRecord> out;
  for (const glm::ivec3& t : m.triangles)
    for (int v : {t.x, t.y, t.z}) {
      const glm::vec3 p = m.positions[v], n = m.normals[v];
      const glm::vec2 uv = m.uvs[v];
      out.push_back(Record({p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y}));
    }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<CornerRecord> Corners(const rm::MeshData& d) {
  std::vector<CornerRecord> out;
  for (const rm::MeshFace& f : d.faces)
    for (std::uint32_t v : f.v) {
      const rm::MeshVertex& x = d.vertices[v];
      out.push_back(Record({x.position.x, x.position.y, x.position.z, x.normal.x, x.normal.y,
                            x.normal.z, x.u, x.v}));
    }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(XFile, GameLoaderReadsBackGeometryNormalsCoordinatesAndMaterials) {
  Mesh m;
  // The last two arguments come back from the loader below as emissive strength, 0.9 * 0.25 =
  // 0.225 in red, and as specular, 0.5.
  Material shiny = Colour(0.9f, 0.2f, 0.1f, 0.25f, 0.5f);
  shiny.face.a = 0.5f;
  shiny.power = 30;
  Material pictured = Colour(1, 1, 1);
  pictured.texture = "tiny.bmp";
  const int a = m.AddMaterial(shiny), b = m.AddMaterial(pictured);
  AddBox(m, Brush{}.With(a), {-1, 0, -2}, {1, 0.5f, 2}, 0.1f);
  AddEllipsoid(m, Brush{}.With(b).At(Move({3, 1, 0})), {0, 0, 0}, {1, 0.5f, 1}, 10, 6);
  m.textured = true;
  const IndexedMesh compiled = Compile(m);

  TempDir dir;
  WriteBmp(dir.path() / "tiny.bmp", Image(4, 4, Rgb{10, 200, 30}));
  WriteXFile(dir.path() / "probe.x", compiled, "Probe");
  const fs::path previous = fs::current_path();
  // probe.x and tiny.bmp are bare names, so loading runs from the directory where both were
  // written.
  fs::current_path(dir.path());
  rm::MeshBuilder loaded(std::make_shared<rm::XFileImporter>(PONDIX_MESH_READER));
  ASSERT_NO_THROW(loaded.LoadFromFile("probe.x"));
  fs::current_path(previous);

  ASSERT_EQ(loaded.GetFaceCount(), int(compiled.triangles.size()));
  EXPECT_TRUE(Corners(compiled) == Corners(loaded.Data()));

  const std::vector<rm::MeshGroup>& groups = loaded.Data().groups;
  ASSERT_EQ(groups.size(), 2u);
  // Groups are found by their texture name, so the test does not depend on the order in which
  // materials were written.
  const auto red = std::find_if(groups.begin(), groups.end(),
                                [](const rm::MeshGroup& g) { return g.texture_file.empty(); });
  ASSERT_NE(red, groups.end());
  EXPECT_FLOAT_EQ(red->diffuse.r, 0.9f);
  EXPECT_FLOAT_EQ(red->diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(red->power, 30);
  EXPECT_FLOAT_EQ(red->specular.g, 0.5f);
  EXPECT_FLOAT_EQ(red->emissive.r, 0.9f * 0.25f);
  const auto textured = std::find_if(groups.begin(), groups.end(), [](const rm::MeshGroup& g) {
    return g.texture_file == "tiny.bmp";
  });
  ASSERT_NE(textured, groups.end());
  EXPECT_NE(textured->texture, nullptr);
}

TEST(Normals, BoxEdgesStayCrisp) {
  Mesh m;
  m.AddMaterial(Colour(1, 1, 1));
  // Box faces meet at 90 degrees, more than the 60 allowed for smoothing, so the 8 corners split
  // three ways into 24 vertices.
  AddBox(m, Brush{}.Smooth(60), {0, 0, 0}, {1, 2, 3});
  const IndexedMesh c = Compile(m);
  EXPECT_EQ(c.positions.size(), 24u) << "each corner once per face that meets it";
  EXPECT_EQ(c.triangles.size(), 12u);
  // A unit normal along an axis has a largest component of 1; one blended from three box faces
  // would have about 0.577.
  for (const glm::vec3& n : c.normals)
    EXPECT_FLOAT_EQ(std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z)}), 1.0f);
}

TEST(Normals, RoundShapesShadeSmoothAndFaceOutwardEvenWhenMirrored) {
  for (float mirror : {1.0f, -1.0f}) {
    Mesh m;
    m.AddMaterial(Colour(1, 1, 1));
    // A factor of -1 reflects the shape in x, moving its centre to -0.5 and reversing the winding
    // unless that is corrected. The checks below cover the normals and the winding separately.
    AddEllipsoid(m, Brush{}.At(Size({mirror, 1, 1})), {0.5f, 0, 0}, glm::vec3(1), 16, 10);
    const IndexedMesh c = Compile(m);
    const glm::vec3 centre(0.5f * mirror, 0, 0);
    // A dot product of 0.97 allows about 14 degrees between the normal and the true radius, room
    // for the coarse facets.
    for (std::size_t i = 0; i < c.positions.size(); ++i)
      EXPECT_GT(glm::dot(c.normals[i], glm::normalize(c.positions[i] - centre)), 0.97f)
          << "mirror " << mirror << " vertex " << i;
    for (const glm::ivec3& t : c.triangles) {
      const glm::vec3 a = c.positions[t.x];
      // The cross product of two edges shows which side the winding faces. Its dot product must be
      // above 0, so a triangle with no area fails too.
      const glm::vec3 face = glm::cross(c.positions[t.y] - a, c.positions[t.z] - a);
      EXPECT_GT(glm::dot(face, a - centre), 0) << "mirror " << mirror;
    }
  }
}

TEST(Normals, AnUndrawnPolygonStillRoundsItsNeighboursButIsNotWritten) {
  // Two bands of a lathe meeting at a shallow angle; the lower one only shapes the normals.
  auto bands = [](bool lower_drawn) {
    Mesh m;
    m.AddMaterial(Colour(1, 1, 1));
    // The bands' face normals differ by under 6 degrees, well within the 40 allowed, so the middle
    // ring blends.
    AddLathe(m, Brush{}.Smooth(40), {{1, -1}, {1.2f, 0}, {1.3f, 1}}, 8);
    // The upper band reaches y = 1 and is drawn in both cases. The lower one ends at y = 0, so it
    // is drawn only when asked for.
    for (Polygon& p : m.polygons)
      p.drawn = lower_drawn || std::any_of(p.corners.begin(), p.corners.end(),
                                           [](const Corner& c) { return c.pos.y > 0.5f; });
    return Compile(m);
  };
  const IndexedMesh all = bands(true), upper = bands(false);
  EXPECT_EQ(upper.triangles.size() * 2, all.triangles.size());
  // Every corner written for the upper band is the one written when both are drawn: the middle
  // ring keeps the normal blended from both bands.
  const std::vector<CornerRecord> kept = Corners(upper), full = Corners(all);
  // std::includes needs both ranges sorted, which Corners guarantees.
  EXPECT_TRUE(std::includes(full.begin(), full.end(), kept.begin(), kept.end()));
  int middle = 0;
  for (std::size_t i = 0; i < upper.positions.size(); ++i) {
    EXPECT_GT(upper.positions[i].y, -0.5f) << "a corner of the undrawn band was written";
    if (std::abs(upper.positions[i].y) < 1e-6f) {
      ++middle;
      // Blended: between the two bands' face normals (y -0.196 and -0.0995), not the upper
      // band's own.
      EXPECT_GT(upper.normals[i].y, -0.19f);
      EXPECT_LT(upper.normals[i].y, -0.11f);
    }
  }
  EXPECT_GT(middle, 0);
}

TEST(Normals, CylinderRoundSidesMeetFlatCapsAtACrispRim) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured ? "textured" : "untextured");
    Mesh m;
    m.AddMaterial(Colour(1, 1, 1));
    // Profile points are radius and height. Starting and ending at radius 0 closes both ends with
    // caps. The 16 sides turn 22.5 degrees each, within the limit of 50, while the rim turns 90
    // and stays sharp.
    AddLathe(m, Brush{}.Smooth(50), {{0, 0}, {1, 0}, {1, 2}, {0, 2}}, 16);
    m.textured = textured;
    const IndexedMesh c = Compile(m);
    int side = 0, cap = 0;
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      const glm::vec3 n = c.normals[i];
      if (std::abs(n.y) > 0.999f) {
        ++cap;
        // Caps lie at heights 0 and 2, so comparing with 1 tells which one this is: the top must
        // face up and the bottom down.
        EXPECT_EQ(n.y > 0, c.positions[i].y > 1);
      } else {
        ++side;
        EXPECT_NEAR(n.y, 0, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::vec2(n.x, n.z),
                             glm::normalize(glm::vec2(c.positions[i].x, c.positions[i].z))),
                    1, 1e-4f);
      }
    }
    // One ring of side normals at each rim; its seam point comes twice only where texture
    // coordinates are written and differ there.
    EXPECT_EQ(side, 2 * (16 + (textured ? 1 : 0)));
    EXPECT_GT(cap, 0);
  }
}

TEST(Font, EveryLetterOfTheGameTextsExistsAndUnknownOnesAreRefused) {
  for (const char* text : {"PONDIX", "PLAY", "QUIT", "YOU WON!", "GAME OVER"}) {
    Mesh m;
    Lettering style;
    const int front = m.AddMaterial(Colour(1, 1, 0)), side = m.AddMaterial(Colour(0.4f, 0.4f, 0));
    style.paints = [=](int) { return std::pair{front, side}; };
    const float width = AddText(m, Brush{}, text, style);
    EXPECT_FLOAT_EQ(width, TextWidth(text, style.spacing)) << text;
    EXPECT_FALSE(m.polygons.empty()) << text;
  }
  Mesh m;
  m.AddMaterial(Colour(1, 1, 1));
  Lettering style;
  style.paints = [](int) { return std::pair{0, 0}; };
  // The first five letters are known, so the refusal has to come from the last one alone.
  EXPECT_THROW(AddText(m, Brush{}, "PONDIZ", style), std::invalid_argument);
}

// A flat polygon's outline in the xy plane.
struct Outline {
  std::vector<glm::vec2> points;
  // The bounds start inside out, so the first point sets both. An outline without points keeps lo
  // above hi and Inside rejects it.
  glm::vec2 lo{1e9f}, hi{-1e9f};
};

Outline OutlineOf(const Polygon& p) {
  Outline o;
  for (const Corner& c : p.corners) {
    o.points.emplace_back(c.pos.x, c.pos.y);
    o.lo = glm::min(o.lo, o.points.back());
    o.hi = glm::max(o.hi, o.points.back());
  }
  return o;
}

// Positive when b lies counterclockwise from a: (1, 0) and (0, 1) give 1.
float Cross2(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Inside a convex outline of either winding (a degenerate one holds nothing).
bool Inside(const Outline& o, glm::vec2 p) {
  if (p.x < o.lo.x || p.y < o.lo.y || p.x > o.hi.x || p.y > o.hi.y) return false;
  float area = 0;
  const std::size_t n = o.points.size();
  // Adds up to twice the signed area, whose sign tells the winding.
  for (std::size_t i = 0; i < n; ++i) area += Cross2(o.points[i], o.points[(i + 1) % n]);
  if (std::abs(area) < 1e-6f) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = o.points[i], b = o.points[(i + 1) % n];
    // Multiplying by the area makes the inner side positive for either winding. The small
    // tolerance counts points on an edge as inside.
    if (Cross2(b - a, p - a) * area < -1e-6f) return false;
  }
  return true;
}

float Distance(const Outline& o, glm::vec2 p) {
  if (Inside(o, p)) return 0;
  float d = 1e9f;
  const std::size_t n = o.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = o.points[i], b = o.points[(i + 1) % n];
    const float len2 = glm::dot(b - a, b - a);
    // The nearest point is held within the edge: for (0, 0) to (2, 0) and p = (3, 1), t is 6 / 4,
    // cut to 1, and the distance about 1.414. An edge of no length is treated as its starting
    // point.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, b - a) / len2, 0.0f, 1.0f) : 0;
    d = std::min(d, glm::length(p - (a + t * (b - a))));
  }
  return d;
}

TEST(Font, ARimSticksOutEvenlyAroundEveryStrokeBehindTheFronts) {
  constexpr float kRim = 0.5f, kBehind = 0.4f;
  for (const char* text : {"YOU WON!", "GAME OVER"}) {
    Mesh m;
    Lettering style;
    const int front = m.AddMaterial(Colour(1, 1, 0)), side = m.AddMaterial(Colour(0.4f, 0.4f, 0));
    style.paints = [=](int) { return std::pair{front, side}; };
    style.rim = kRim;
    style.rim_behind = kBehind;
    style.rim_material = m.AddMaterial(Colour(0, 0, 0));
    const float width = AddText(m, Brush{}, text, style);

    std::vector<Outline> fronts, rims;
    for (const Polygon& p : m.polygons) {
      const bool flat = std::all_of(p.corners.begin(), p.corners.end(),
                                    [&](const Corner& c) { return c.pos.z == p.corners[0].pos.z; });
      if (p.material == style.rim_material) {
        ASSERT_TRUE(flat) << text;
        EXPECT_FLOAT_EQ(p.corners[0].pos.z, kBehind) << text << ": the rim lies behind the fronts";
        EXPECT_LT(FaceNormal(p.corners).z, 0) << text << ": the rim faces the camera";
        rims.push_back(OutlineOf(p));
      } else if (p.material == front && flat && p.corners[0].pos.z == 0) {
        fronts.push_back(OutlineOf(p));
      }
    }
    ASSERT_FALSE(fronts.empty()) << text;
    ASSERT_FALSE(rims.empty()) << text;

    // Every point near a stroke (outside it, in the letters' holes and between letters alike) is
    // covered by the rim; nothing much beyond the rim's width is.
    int near = 0, far = 0;
    // The margin of 1.5 is three times the rim's width, so the grid also holds points the rim must
    // leave bare.
    for (float x = -1.5f; x < width + 1.5f; x += 0.11f) {
      for (float y = -1.5f; y < kLetterHeight + 1.5f; y += 0.11f) {
        const glm::vec2 p(x, y);
        float d = 1e9f;
        for (const Outline& f : fronts) d = std::min(d, Distance(f, p));
        // Points on a stroke itself are skipped, so the test demands nothing of the rim directly
        // behind the letters.
        if (d == 0) continue;
        const bool covered =
            std::any_of(rims.begin(), rims.end(), [&](const Outline& r) { return Inside(r, p); });
        // With a rim of 0.5, points closer than 0.45 must be covered and points beyond 0.51 must
        // not. Those between are left unjudged, as slack for rounding at the rim's outer edge.
        if (d < 0.9f * kRim) {
          ++near;
          EXPECT_TRUE(covered) << text << ": (" << x << ", " << y << ") at " << d;
        } else if (d > 1.02f * kRim) {
          ++far;
          EXPECT_FALSE(covered) << text << ": (" << x << ", " << y << ") at " << d;
        }
        if (HasFailure()) return;  // one point's account is enough
      }
    }
    // Without these counts a grid that missed the letters would pass unnoticed.
    EXPECT_GT(near, 100) << text;
    EXPECT_GT(far, 100) << text;
  }
}

TEST(Font, NoRimUnlessAsked) {
  // The menu's texts have none: every face lying flat across the view is a letter's front.
  Mesh m;
  Lettering style;
  const int front = m.AddMaterial(Colour(1, 1, 0)), side = m.AddMaterial(Colour(0.4f, 0.4f, 0));
  style.paints = [=](int) { return std::pair{front, side}; };
  AddText(m, Brush{}, "PONDIX", style);
  for (const Polygon& p : m.polygons) {
    const bool flat = std::all_of(p.corners.begin(), p.corners.end(),
                                  [&](const Corner& c) { return c.pos.z == p.corners[0].pos.z; });
    // A flat face at any other depth fails here, whatever its material, so a back face would be
    // caught as well as a rim.
    if (flat) {
      EXPECT_EQ(p.corners[0].pos.z, 0);
      EXPECT_EQ(p.material, front);
    }
  }
}

}  // namespace
}  // namespace art::meshes
