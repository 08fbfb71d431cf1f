#pragma once

#include "game/scene/rm/vector.h"

namespace rm {

// Light types as the game passes them.
enum LightType : int { kLightAmbient = 0, kLightDirectional = 3 };

// A light hung on one or more frames with Frame::AddLight. An ambient light lights every face
// evenly; a directional light shines along the +z axis of the frame it hangs on.
class Light {
 public:
  // Throws rm::Error for a type other than ambient (0) or directional (3).
  Light(int type, float r, float g, float b);

  // The distance the light reaches. Kept for completeness: ambient and directional light reach
  // everywhere, so it does not change their effect.
  void SetRange(float range) { range_ = range; }
  float Range() const { return range_; }

  int Type() const { return type_; }
  const Color& GetColor() const { return color_; }
  void SetColorRGB(float r, float g, float b) { color_ = {r, g, b, 1}; }

 private:
  int type_;
  Color color_;
  float range_ = 0;
};

}  // namespace rm
