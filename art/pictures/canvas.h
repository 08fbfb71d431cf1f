#pragma once

#include <functional>
#include <vector>

#include "bmp.h"

namespace art {

// A colour with channels in 0..1.
struct Color {
  float r = 0, g = 0, b = 0;
};

Color Rgb255(int r, int g, int b);
Color Mix(Color a, Color b, float t);  // t = 0 gives a, t = 1 gives b
Color Scale(Color c, float k);
Rgb ToRgb(Color c);  // rounded to bytes, clamped

// A shape in canvas pixel coordinates: a bounding box and a test for points inside it.
// Pixel (x, y) covers [x, x+1) x [y, y+1).
struct Region {
  float left = 0, top = 0, right = 0, bottom = 0;
  std::function<bool(float x, float y)> inside;
};

Region Rect(float left, float top, float right, float bottom);
Region Circle(float cx, float cy, float radius);
Region Ellipse(float cx, float cy, float rx, float ry, float angle = 0);
Region RoundedRect(float left, float top, float right, float bottom, float radius);
Region Capsule(float x0, float y0, float x1, float y1, float radius);  // a thick round-ended line
Region Polygon(std::vector<std::pair<float, float>> points);
// The band between two curves y = upper(x) and y = lower(x) for left <= x < right.
Region Band(float left, float right, std::function<float(float)> upper,
            std::function<float(float)> lower);
// An arc of a circle drawn as a stroke: angles in radians, 0 along +x, growing toward +y.
Region Arc(float cx, float cy, float radius, float from, float to, float half_width);
Region Union(std::vector<Region> parts);
Region Intersect(Region a, Region b);
Region Minus(Region a, Region b);

using Paint = std::function<Color(float x, float y)>;

// Colour `top` at y = y0 blending to `bottom` at y = y1 (held beyond both).
Paint VerticalGradient(float y0, float y1, Color top, Color bottom);

// A picture being drawn, with premultiplied colour and coverage per pixel.
class Canvas {
 public:
  Canvas(int width, int height, Color fill = {}, float alpha = 1);

  int width() const { return width_; }
  int height() const { return height_; }

  // Composites `paint` over the canvas where `region` covers it, edges anti-aliased.
  void Fill(const Region& region, const Paint& paint, float opacity = 1);
  void Fill(const Region& region, Color color, float opacity = 1);
  // Fills the region widened by `width` pixels all round: an outline when the region itself is
  // filled over it.
  void FillOutline(const Region& region, float width, Color color, float opacity = 1);
  // Composites one pixel with the given coverage.
  void Blend(int x, int y, Color color, float coverage);

  Color ColorAt(int x, int y) const;  // unpremultiplied
  float AlphaAt(int x, int y) const;

  Image ToImage() const;
  ImageRgba ToImageRgba() const;

 private:
  int width_, height_;
  std::vector<Color> color_;  // premultiplied
  std::vector<float> alpha_;
};

// Area-averaged resample to a new size (each target pixel averages the source area it covers).
Image Downscale(const Image& source, int width, int height);

}  // namespace art
