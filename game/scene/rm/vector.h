#pragma once

namespace rm {

// A point or direction in world units: three Singles. Left-handed axes, y up.
struct Vector {
  float x = 0;
  float y = 0;
  float z = 0;

  friend bool operator==(const Vector&, const Vector&) = default;
};

// A colour, components in 0..1; alpha 1 is opaque.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace rm
