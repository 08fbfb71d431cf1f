#pragma once

#include <functional>
#include <string>
#include <utility>

#include "mesh.h"
#include "shapes.h"

namespace art::meshes {

// Block letters seven units tall on the baseline y = 0, fronts at z = 0 facing -z, extruded to
// z = depth, written left to right along +x.
struct Lettering {
  float depth = 1.6f;
  float spacing = 1.0f;
  // Front and side materials of the i-th letter drawn.
  std::function<std::pair<int, int>(int letter)> paints;
  // Extra placement of the i-th letter about its own centre (tilt, hop), identity by default.
  std::function<glm::mat4(int letter)> sway;
  // A flat rim around every letter, sticking out this far past its strokes on every side, drawn
  // rim_behind behind the fronts in rim_material (none when 0).
  float rim = 0;
  float rim_behind = 0.5f;
  int rim_material = 0;
};

constexpr float kLetterHeight = 7;

// Width of the text in letter units.
float TextWidth(const std::string& text, float spacing);

// Draws the text starting at x = 0 and returns its width. Letters the font lacks throw.
float AddText(Mesh& m, const Brush& b, const std::string& text, const Lettering& style);

}  // namespace art::meshes
