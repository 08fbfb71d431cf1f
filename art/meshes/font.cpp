#include "font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace art::meshes {
namespace {

constexpr float kStroke = 1.5f;

// A stroke of a letter: a band between an outer and an inner outline.
struct Band {
  std::vector<glm::vec2> outer, inner;
  bool closed = false;
};

struct Glyph {
  float width = 5;
  std::vector<Band> bands;
};

Band Rect(float x0, float y0, float x1, float y1) {
  return {{{x0, y1}, {x1, y1}}, {{x0, y0}, {x1, y0}}};
}

// A slanted stroke: the quad a, b (one end) to c, d (the other end).
Band Slant(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  return {{a, d}, {b, c}};
}

// An elliptical arc stroke of the given thickness, degrees from +x toward +y.
Band Curve(glm::vec2 centre, glm::vec2 radii, float from, float to, int steps = 6) {
  return {Arc(centre, radii, from, to, steps),
          Arc(centre, radii - glm::vec2(kStroke), from, to, steps)};
}

// A closed rounded ring filling the box.
Band Ring(float x0, float y0, float x1, float y1) {
  const glm::vec2 c((x0 + x1) / 2, (y0 + y1) / 2), r((x1 - x0) / 2, (y1 - y0) / 2);
  Band b;
  // A squarish superellipse reads as a block letter better than a plain ellipse.
  for (int i = 0; i < 16; ++i) {
    const float a = glm::radians(360.0f * float(i) / 16);
    const float cx = std::cos(a), sy = std::sin(a);
    const glm::vec2 d(std::copysign(std::pow(std::abs(cx), 0.6f), cx),
                      std::copysign(std::pow(std::abs(sy), 0.6f), sy));
    b.outer.push_back(c + r * d);
    b.inner.push_back(c + (r - glm::vec2(kStroke)) * d);
  }
  b.closed = true;
  return b;
}

// The bowl of P, R (right half of a rounded loop between y0 and y1, attached to the stem).
Band Bowl(float x_stem, float x_right, float y0, float y1) {
  const float r = (y1 - y0) / 2;
  const glm::vec2 c(x_right - r, y0 + r);
  Band b;
  b.outer.push_back({x_stem, y1});
  b.inner.push_back({x_stem, y1 - kStroke});
  const std::vector<glm::vec2> o = Arc(c, {r, r}, 90, -90, 6);
  const std::vector<glm::vec2> i = Arc(c, {r - kStroke, r - kStroke}, 90, -90, 6);
  b.outer.insert(b.outer.end(), o.begin(), o.end());
  b.inner.insert(b.inner.end(), i.begin(), i.end());
  b.outer.push_back({x_stem, y0});
  b.inner.push_back({x_stem, y0 + kStroke});
  return b;
}

Glyph GlyphOf(char ch) {
  const float s = kStroke;
  switch (ch) {
    case 'A':
      return {5.2f,
              {Slant({0, 0}, {1.6f, 0}, {3.4f, 7}, {1.8f, 7}),
               Slant({5.2f, 0}, {3.6f, 0}, {1.8f, 7}, {3.4f, 7}), Rect(1.2f, 1.9f, 4.0f, 3.3f)}};
    case 'D': {
      Glyph g{5, {Rect(0, 0, s, 7)}};
      Band b;
      b.outer = {{s, 7}};
      b.inner = {{s, 7 - s}};
      const auto o = Arc({2.0f, 3.5f}, {3.0f, 3.5f}, 90, -90, 8);
      const auto i = Arc({2.0f, 3.5f}, {3.0f - s, 3.5f - s}, 90, -90, 8);
      b.outer.insert(b.outer.end(), o.begin(), o.end());
      b.inner.insert(b.inner.end(), i.begin(), i.end());
      b.outer.push_back({s, 0});
      b.inner.push_back({s, s});
      g.bands.push_back(b);
      return g;
    }
    case 'E':
      return {4.6f,
              {Rect(0, 0, s, 7), Rect(s, 7 - s, 4.6f, 7), Rect(s, 2.8f, 4.0f, 4.2f),
               Rect(s, 0, 4.6f, s)}};
    case 'G':
      return {5.2f, {Curve({2.6f, 3.5f}, {2.6f, 3.5f}, 40, 360, 14), Rect(2.7f, 2.8f, 5.2f, 4.1f)}};
    case 'I':
      return {3.6f, {Rect(0, 7 - s, 3.6f, 7), Rect(1.05f, s, 2.55f, 7 - s), Rect(0, 0, 3.6f, s)}};
    case 'L':
      return {4.6f, {Rect(0, 0, s, 7), Rect(s, 0, 4.6f, s)}};
    case 'M':
      return {6.4f,
              {Rect(0, 0, s, 7), Rect(4.9f, 0, 6.4f, 7),
               Slant({0.1f, 7}, {1.6f, 7}, {3.95f, 2.4f}, {2.45f, 2.4f}),
               Slant({6.3f, 7}, {4.8f, 7}, {2.45f, 2.4f}, {3.95f, 2.4f})}};
    case 'N':
      return {5.2f,
              {Rect(0, 0, s, 7), Rect(3.7f, 0, 5.2f, 7),
               Slant({0.1f, 7}, {1.7f, 7}, {5.1f, 0}, {3.5f, 0})}};
    case 'O':
      return {5.4f, {Ring(0, 0, 5.4f, 7)}};
    case 'P':
      return {5, {Rect(0, 0, s, 7), Bowl(s, 5, 2.6f, 7)}};
    case 'Q':
      return {
          5.6f,
          {Ring(0, 0, 5.4f, 7), Slant({2.7f, 2.1f}, {4.0f, 2.8f}, {5.6f, -0.2f}, {4.3f, -0.9f})}};
    case 'R':
      return {5.2f,
              {Rect(0, 0, s, 7), Bowl(s, 5, 2.6f, 7),
               Slant({2.0f, 2.8f}, {3.6f, 2.8f}, {5.2f, 0}, {3.6f, 0})}};
    case 'T':
      return {5.2f, {Rect(0, 7 - s, 5.2f, 7), Rect(1.85f, 0, 3.35f, 7 - s)}};
    case 'U':
      return {5.2f,
              {Rect(0, 2.6f, s, 7), Rect(3.7f, 2.6f, 5.2f, 7),
               Curve({2.6f, 2.6f}, {2.6f, 2.6f}, 180, 360, 8)}};
    case 'V':
      return {5.4f,
              {Slant({0, 7}, {1.6f, 7}, {3.5f, 0}, {1.9f, 0}),
               Slant({5.4f, 7}, {3.8f, 7}, {1.9f, 0}, {3.5f, 0})}};
    case 'W':
      return {7.0f,
              {Slant({0, 7}, {1.5f, 7}, {2.7f, 0}, {1.2f, 0}),
               Slant({1.2f, 0}, {2.7f, 0}, {4.2f, 4.6f}, {2.8f, 4.6f}),
               Slant({2.8f, 4.6f}, {4.2f, 4.6f}, {5.8f, 0}, {4.3f, 0}),
               Slant({4.3f, 0}, {5.8f, 0}, {7.0f, 7}, {5.5f, 7})}};
    case 'X':
      return {5.4f,
              {Slant({0, 7}, {1.7f, 7}, {5.4f, 0}, {3.7f, 0}),
               Slant({5.4f, 7}, {3.7f, 7}, {0, 0}, {1.7f, 0})}};
    case 'Y':
      return {
          5.4f,
          {Slant({0, 7}, {1.7f, 7}, {3.45f, 3.4f}, {1.95f, 3.4f}),
           Slant({5.4f, 7}, {3.7f, 7}, {1.95f, 3.4f}, {3.45f, 3.4f}), Rect(1.95f, 0, 3.45f, 3.5f)}};
    case '!':
      return {1.6f,
              {Slant({0, 7}, {1.6f, 7}, {1.3f, 2.3f}, {0.3f, 2.3f}), Rect(0.1f, 0, 1.5f, 1.4f)}};
    case ' ':
      return {2.6f, {}};
    default:
      throw std::invalid_argument(std::string("no block letter for '") + ch + "'");
  }
}

// Letters hang in front of the camera and never turn round, so the flat backs of the strokes
// added from polygon first on (the faces opposite the band's first face, its front) are removed.
void DropBacks(Mesh& m, std::size_t first) {
  const glm::vec3 front = FaceNormal(m.polygons.at(first).corners);
  if (glm::length(front) == 0) return;
  const auto from = m.polygons.begin() + std::ptrdiff_t(first);
  m.polygons.erase(std::remove_if(from, m.polygons.end(),
                                  [front](const Polygon& p) {
                                    return glm::dot(FaceNormal(p.corners), front) < -0.999f;
                                  }),
                   m.polygons.end());
}

// Convex hull of the points, in order around it (Andrew's monotone chain).
std::vector<glm::vec2> Hull(std::vector<glm::vec2> points) {
  std::sort(points.begin(), points.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto turn = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {  // lower chain
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

// The rim of a letter: each piece of a stroke grown by the rim's width on every side (the hull of
// the piece moved toward eight points of the compass), lying flat behind the fronts. Together the
// pieces cover everything within the rim's width of a stroke (at least 0.92 of it between two of
// the directions), inside the letter's holes as well as around it, and nothing beyond.
void AddRim(Mesh& m, const Brush& b, const Glyph& g, const Lettering& style) {
  constexpr int kDirections = 8;
  const Brush rim = b.With(style.rim_material).Smooth(0);
  for (const Band& band : g.bands) {
    const std::size_t n = band.outer.size();
    const std::size_t segments = band.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t j = (i + 1) % n;
      std::vector<glm::vec2> grown;
      for (const glm::vec2 corner : {band.outer[i], band.outer[j], band.inner[j], band.inner[i]}) {
        for (int k = 0; k < kDirections; ++k) {
          const float a = glm::radians(360.0f * float(k) / kDirections);
          grown.push_back(corner + style.rim * glm::vec2(std::cos(a), std::sin(a)));
        }
      }
      std::vector<Corner> corners;
      for (const glm::vec2 p : Hull(grown)) corners.push_back({glm::vec3(p, style.rim_behind)});
      AddPolygon(m, rim, corners, {0, 0, -1});
    }
  }
}

}  // namespace

float TextWidth(const std::string& text, float spacing) {
  float w = 0;
  for (char ch : text) w += GlyphOf(ch).width + spacing;
  return text.empty() ? 0 : w - spacing;
}

float AddText(Mesh& m, const Brush& b, const std::string& text, const Lettering& style) {
  float x = 0;
  int letter = 0;
  for (char ch : text) {
    const Glyph g = GlyphOf(ch);
    if (!g.bands.empty()) {
      const auto [front, side] = style.paints(letter);
      const glm::vec3 middle(x + g.width / 2, kLetterHeight / 2, 0);
      const glm::mat4 sway = style.sway ? style.sway(letter) : glm::mat4(1);
      const Brush lb = b.At(Move(middle) * sway * Move(-middle + glm::vec3(x, 0, 0))).Smooth(35);
      for (const Band& band : g.bands) {
        const std::size_t first = m.polygons.size();
        AddBand(m, lb, band.outer, band.inner, style.depth, band.closed, front, side);
        DropBacks(m, first);
      }
      if (style.rim > 0) AddRim(m, lb, g, style);
      ++letter;
    }
    x += g.width + style.spacing;
  }
  return x - style.spacing;
}

}  // namespace art::meshes
