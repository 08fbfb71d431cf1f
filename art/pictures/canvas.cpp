/*
 * Draws anti-aliased shapes into a float canvas and converts the result to byte images. Shape
 * functions return a bounding box with an inside test, and combinators build new tests out of old
 * ones. Filling walks the box, turns the test into a coverage per pixel, and hands colour and
 * coverage to Blend, which all drawing passes through. Colours stay multiplied by alpha while
 * stored and are divided back on reading, so later shapes simply composite over earlier ones in
 * call order.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {
namespace {

constexpr int kSamples = 4;  // per axis, for pixels on an edge

std::uint8_t ToByte(float v) {
  return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Fraction of pixel (x, y) inside the region: a quick probe of corners and centre, then a
// finer grid where the probes disagree.
float Coverage(const Region& region, int x, int y) {
  const float fx = float(x), fy = float(y);
  const bool c = region.inside(fx + 0.5f, fy + 0.5f);
  // The corner probes sit 0.02 inside the pixel, so a shape edge lying exactly on a pixel boundary
  // doesn't count as crossing it: a Rect from 3 to 5 fills pixels 3 and 4 fully and skips the
  // grid.
  const bool agree =
      region.inside(fx + 0.02f, fy + 0.02f) == c && region.inside(fx + 0.98f, fy + 0.02f) == c &&
      region.inside(fx + 0.02f, fy + 0.98f) == c && region.inside(fx + 0.98f, fy + 0.98f) == c;
  if (agree) return c ? 1.0f : 0.0f;
  int hits = 0;
  // Samples sit at 0.125, 0.375, 0.625 and 0.875 on each axis, so an edge pixel's coverage is a
  // multiple of 1/16.
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i)
      hits += region.inside(fx + (i + 0.5f) / kSamples, fy + (j + 0.5f) / kSamples);
  return float(hits) / (kSamples * kSamples);
}

}  // namespace

Color Rgb255(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Scale(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}

Rgb ToRgb(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b)};
}

// The right and bottom edges are excluded, so two rectangles that share an edge never both claim a
// point on it.
Region Rect(float left, float top, float right, float bottom) {
  return {left, top, right, bottom,
          [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; }};
}

Region Circle(float cx, float cy, float radius) {
  return {cx - radius, cy - radius, cx + radius, cy + radius, [=](float x, float y) {
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
          }};
}

Region Ellipse(float cx, float cy, float rx, float ry, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Half-extents of the rotated ellipse, giving a tight box. With rx = 4, ry = 2 and a quarter
  // turn, ex is 2 and ey is 4.
  const float ex = std::sqrt(rx * rx * c * c + ry * ry * s * s);
  const float ey = std::sqrt(rx * rx * s * s + ry * ry * c * c);
  return {cx - ex, cy - ey, cx + ex, cy + ey, [=](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            // Turns the offset back by the angle into the ellipse's own axes, then scales it to a
            // unit circle. Both radii must be non-zero.
            const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
            return u * u + v * v <= 1.0f;
          }};
}

Region RoundedRect(float left, float top, float right, float bottom, float radius) {
  return {left, top, right, bottom, [=](float x, float y) {
            if (x < left || x >= right || y < top || y >= bottom) return false;
            // Distance past the nearest corner centre, zero along the straight parts, so only
            // corners get cut. With left = top = 0 and radius 5, the point (1, 1) gives 4 and 4,
            // and 32 > 25 puts it outside.
            const float dx = std::max({left + radius - x, 0.0f, x - (right - radius)});
            const float dy = std::max({top + radius - y, 0.0f, y - (bottom - radius)});
            return dx * dx + dy * dy <= radius * radius;
          }};
}

Region Capsule(float x0, float y0, float x1, float y1, float radius) {
  const float dx = x1 - x0, dy = y1 - y0;
  // The floor avoids dividing by zero when both ends coincide; the shape is then a circle.
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  return {std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
          std::max(y0, y1) + radius, [=](float x, float y) {
            // Position of the closest point along the segment; clamping it to the ends is what
            // rounds them.
            const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
            const float px = x0 + t * dx - x, py = y0 + t * dy - y;
            return px * px + py * py <= radius * radius;
          }};
}

Region Polygon(std::vector<std::pair<float, float>> points) {
  // The box starts inside out so that the first point sets all four sides. With no points it stays
  // that way and a fill visits no pixels.
  Region r{1e9f, 1e9f, -1e9f, -1e9f, {}};
  for (auto [x, y] : points) {
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x);
    r.bottom = std::max(r.bottom, y);
  }
  // The box has to be finished before this line, because the move takes the points away.
  r.inside = [points = std::move(points)](float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      // Even-odd rule: each edge crossed to the right of the point flips the answer. The first
      // test passes only when the ends lie on different sides of y, so the division never meets
      // equal heights, and a vertex shared by two edges isn't counted twice.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  return r;
}

Region Band(float left, float right, std::function<float(float)> upper,
            std::function<float(float)> lower) {
  float top = 1e9f, bottom = -1e9f;
  // The curves are sampled every half pixel to find the box, and the extra pixel above and below
  // leaves room for peaks between samples.
  for (float x = left; x <= right; x += 0.5f) {
    top = std::min(top, upper(x));
    bottom = std::max(bottom, lower(x));
  }
  return {left, top - 1, right, bottom + 1, [=](float x, float y) {
            return x >= left && x < right && y >= upper(x) && y < lower(x);
          }};
}

Region Arc(float cx, float cy, float radius, float from, float to, float half_width) {
  const float reach = radius + half_width;
  return {cx - reach, cy - reach, cx + reach, cy + reach, [=](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx);
            // atan2 gives -pi to pi, so an arc running past pi needs a turn added: from 3 to 4, a
            // point at -2.78 becomes 3.50 and matches. One turn suffices as long as from itself
            // lies within -pi to pi.
            if (a < from) a += 2 * std::numbers::pi_v<float>;
            if (a >= from && a <= to && std::abs(d - radius) <= half_width) return true;
            // round caps at both ends
            for (float e : {from, to}) {
              const float ex = cx + radius * std::cos(e) - x, ey = cy + radius * std::sin(e) - y;
              if (ex * ex + ey * ey <= half_width * half_width) return true;
            }
            return false;
          }};
}

Region Union(std::vector<Region> parts) {
  Region r{1e9f, 1e9f, -1e9f, -1e9f, {}};
  for (const Region& p : parts) {
    r.left = std::min(r.left, p.left);
    r.top = std::min(r.top, p.top);
    r.right = std::max(r.right, p.right);
    r.bottom = std::max(r.bottom, p.bottom);
  }
  r.inside = [parts = std::move(parts)](float x, float y) {
    for (const Region& p : parts)
      if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom && p.inside(x, y)) return true;
    return false;
  };
  return r;
}

Region Intersect(Region a, Region b) {
  Region r{std::max(a.left, b.left),
           std::max(a.top, b.top),
           std::min(a.right, b.right),
           std::min(a.bottom, b.bottom),
           {}};
  // Boxes that lie apart give an inside-out box, leaving a fill little or nothing to visit; the
  // two tests still decide.
  r.inside = [a = std::move(a), b = std::move(b)](float x, float y) {
    return a.inside(x, y) && b.inside(x, y);
  };
  return r;
}

Region Minus(Region a, Region b) {
  Region r{a.left, a.top, a.right, a.bottom, {}};
  // Cutting can't enlarge a, so its box stays. Here b is asked about points beyond its own box, so
  // an inside test must answer correctly everywhere.
  r.inside = [a = std::move(a), b = std::move(b)](float x, float y) {
    return a.inside(x, y) && !b.inside(x, y);
  };
  return r;
}

Paint VerticalGradient(float y0, float y1, Color top, Color bottom) {
  return [=](float, float y) {
    // The two heights must differ, since their distance is the divisor.
    return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
  };
}

// The fill is stored multiplied by alpha, as Blend expects, so with alpha 0 the fill colour is
// lost.
Canvas::Canvas(int width, int height, Color fill, float alpha)
    : width_(width),
      height_(height),
      color_(std::size_t(width) * height, Scale(fill, alpha)),
      alpha_(std::size_t(width) * height, alpha) {}

void Canvas::Fill(const Region& region, const Paint& paint, float opacity) {
  // The box is widened by a pixel and clipped to the canvas, so shapes may hang over its edges.
  const int x0 = std::max(0, int(std::floor(region.left)) - 1);
  const int y0 = std::max(0, int(std::floor(region.top)) - 1);
  const int x1 = std::min(width_ - 1, int(std::ceil(region.right)) + 1);
  const int y1 = std::min(height_ - 1, int(std::ceil(region.bottom)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float cover = Coverage(region, x, y);
      // Paint is sampled once, at the pixel centre, even where only part of the pixel is covered.
      if (cover > 0) Blend(x, y, paint(x + 0.5f, y + 0.5f), cover * opacity);
    }
}

void Canvas::Fill(const Region& region, Color color, float opacity) {
  Fill(
      region, [color](float, float) { return color; }, opacity);
}

void Canvas::FillOutline(const Region& region, float width, Color color, float opacity) {
  const int reach = int(std::ceil(width)) + 1;
  const int x0 = std::max(0, int(std::floor(region.left)) - reach);
  const int y0 = std::max(0, int(std::floor(region.top)) - reach);
  const int x1 = std::min(width_ - 1, int(std::ceil(region.right)) + reach);
  const int y1 = std::min(height_ - 1, int(std::ceil(region.bottom)) + reach);
  // Must precede the mask allocation: a negative size converted to size_t would ask for an
  // enormous buffer.
  if (x1 < x0 || y1 < y0) return;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<float> mask(std::size_t(w) * h);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      mask[std::size_t(y - y0) * w + (x - x0)] = Coverage(region, x, y);
  // Dilate the coverage by a disc: each pixel takes the strongest coverage within reach,
  // weighted down toward the rim of the disc so the outer edge stays smooth.
  struct Offset {
    int dx, dy;
    float weight;
  };
  std::vector<Offset> disc;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      // With width 2, the offset (2, 0) weighs 1, (1, 2) about 0.76 and (3, 0) nothing, which is
      // why reach goes one pixel beyond the width.
      const float weight = std::clamp(width + 1 - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
      if (weight > 0) disc.push_back({dx, dy, weight});
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float cover = 0;
      for (const Offset& o : disc) {
        const int sx = x + o.dx, sy = y + o.dy;
        if (sx >= 0 && sy >= 0 && sx < w && sy < h)
          cover = std::max(cover, mask[std::size_t(sy) * w + sx] * o.weight);
      }
      if (cover > 0) Blend(x0 + x, y0 + y, color, cover * opacity);
    }
}

void Canvas::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  const std::size_t i = std::size_t(y) * width_ + x;
  // Coverage must not exceed 1, or the old pixel would get a negative share. Red at 0.5 on a clear
  // canvas stores red 0.5 and alpha 0.5, which ColorAt reads back as full red.
  const float keep = 1 - coverage;
  color_[i] = {color.r * coverage + color_[i].r * keep, color.g * coverage + color_[i].g * keep,
               color.b * coverage + color_[i].b * keep};
  alpha_[i] = coverage + alpha_[i] * keep;
}

Color Canvas::ColorAt(int x, int y) const {
  // Unlike Blend, the readers don't check bounds, so x and y must lie on the canvas.
  const std::size_t i = std::size_t(y) * width_ + x;
  return alpha_[i] > 0 ? Scale(color_[i], 1 / alpha_[i]) : Color{};
}

float Canvas::AlphaAt(int x, int y) const {
  return alpha_[std::size_t(y) * width_ + x];
}

Image Canvas::ToImage() const {
  Image image(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Color c = ColorAt(x, y);
      // Alpha is dropped, not applied: a half-covered red pixel comes out full red, and an empty
      // one black.
      image.at(x, y) = ToRgb(c);
    }
  return image;
}

ImageRgba Canvas::ToImageRgba() const {
  ImageRgba image(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Color c = ColorAt(x, y);
      image.at(x, y) = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(AlphaAt(x, y))};
    }
  return image;
}

Image Downscale(const Image& source, int width, int height) {
  Image out(width, height);
  const double sx = double(source.width) / width, sy = double(source.height) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The target pixel's footprint in source pixels. Shrinking 3 to 2 makes the step 1.5, so the
      // first target weighs source pixels 0 and 1 by 1 and 0.5, and the second weighs pixels 1 and
      // 2 by 0.5 and 1.
      const double l = x * sx, r = (x + 1) * sx, t = y * sy, b = (y + 1) * sy;
      double sum[3] = {0, 0, 0}, total = 0;
      for (int j = int(t); j < std::min(source.height, int(std::ceil(b))); ++j) {
        const double wy = std::min<double>(b, j + 1) - std::max<double>(t, j);
        for (int i = int(l); i < std::min(source.width, int(std::ceil(r))); ++i) {
          const double w = wy * (std::min<double>(r, i + 1) - std::max<double>(l, i));
          const Rgb& p = source.at(i, j);
          sum[0] += w * p.r;
          sum[1] += w * p.g;
          sum[2] += w * p.b;
          total += w;
        }
      }
      // Dividing by the weight actually gathered keeps the average right where the footprint is
      // clipped at the source's edge.
      out.at(x, y) = {std::uint8_t(std::lround(sum[0] / total)),
                      std::uint8_t(std::lround(sum[1] / total)),
                      std::uint8_t(std::lround(sum[2] / total))};
    }
  return out;
}

}  // namespace art
