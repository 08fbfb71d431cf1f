#pragma once

#include "game/scene/rm/vector.h"

namespace rm {

// A surface finish set on a whole mesh with MeshBuilder::SetMaterial.
//
// What a material set on a builder means: it supplies the specular highlight (colour and power)
// of every face and adds its emissive colour to the faces' own. The faces keep the colour
// (diffuse and alpha), emissive colour and texture their file gave them, so a mesh with its own
// face colours or texture still shows them. The game's "one colour" of a material is its
// specular colour (SetSpecular).
class Material {
 public:
  explicit Material(float power) : power_(power) {}

  void SetPower(float power) { power_ = power; }
  void SetSpecular(float r, float g, float b) { specular_ = {r, g, b, 1}; }
  void SetEmissive(float r, float g, float b) { emissive_ = {r, g, b, 1}; }

  float Power() const { return power_; }
  const Color& Specular() const { return specular_; }
  const Color& Emissive() const { return emissive_; }

 private:
  float power_;
  Color specular_{0, 0, 0, 1};
  Color emissive_{0, 0, 0, 1};
};

}  // namespace rm
