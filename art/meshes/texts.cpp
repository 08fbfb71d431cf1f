// The overlay texts in block letters: the title, the two menu items and the two end messages.
// Sizes are in camera units at the distance the game shows them.
#include "font.h"
#include "models.h"

namespace art::meshes {
namespace {

const glm::vec3 kMenuScale{0.015f, 0.015f, 0.02f};
constexpr float kEndScale = 0.02f;

// A bright front that reads on sky and grass alike, and darker sides that outline it. The sun adds
// up to 0.7 of the colour on top of 0.9 ambient light, depending on where the menu camera stands:
// a small diffuse part (0.4) and a strong glow (0.6) keep the front between 0.96 and 1.24 times
// its colour, vivid without the sun and not washed out in it.
std::pair<int, int> LetterPaint(Mesh& m, glm::vec3 colour) {
  const glm::vec3 c = colour * 0.4f, side = colour * 0.3f;
  return {m.AddMaterial(Colour(c.r, c.g, c.b, 1.5f, 0.5f)),
          m.AddMaterial(Colour(side.r, side.g, side.b, 0.2f))};
}

}  // namespace

Mesh MakeTitle() {
  Mesh m;
  // Strong, saturated colours keep their hue however brightly the sun lights them.
  const glm::vec3 colours[] = {{0.25f, 0.85f, 0.05f}, {1.0f, 0.78f, 0.0f}, {1.0f, 0.42f, 0.0f},
                               {1.0f, 0.12f, 0.4f},   {0.1f, 0.55f, 1.0f}, {0.6f, 0.25f, 1.0f}};
  std::vector<std::pair<int, int>> paints;
  for (glm::vec3 c : colours) paints.push_back(LetterPaint(m, c));
  Lettering style;
  style.depth = 2.2f;
  style.spacing = 0.9f;
  style.paints = [&](int i) { return paints[std::size_t(i) % paints.size()]; };
  // Letters tilt and hop alternately, for a playful title.
  style.sway = [](int i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    return Move({0, 0.35f * side, 0}) * Turn(4 * side, {0, 0, 1});
  };
  const std::string text = "PONDIX";
  const float width = TextWidth(text, style.spacing);
  constexpr float kHeight = 0.36f;  // camera units
  const float unit = kHeight / kLetterHeight;
  AddText(m, Brush{}.At(Size(glm::vec3(unit)) * Move({-width / 2, -kLetterHeight / 2, 0})), text,
          style);
  ToFileUnits(m, kMenuScale);
  return m;
}

Mesh MakeMenuItem(const std::string& text) {
  Mesh m;
  const auto paint =
      LetterPaint(m, text == "PLAY" ? glm::vec3(1.0f, 0.85f, 0.0f) : glm::vec3(1.0f, 0.45f, 0.0f));
  Lettering style;
  style.paints = [&](int) { return paint; };
  constexpr float kHeight = 0.17f;
  AddText(m,
          Brush{}.At(Size(glm::vec3(kHeight / kLetterHeight)) * Move({0, -kLetterHeight / 2, 0})),
          text, style);
  ToFileUnits(m, kMenuScale);
  return m;
}

// The end texts stand over grass, road, river or sky, whatever the camera looks at: bright
// letters in a dark rim read on all of them.
Mesh MakeEndText(const std::string& text, bool won) {
  Mesh m;
  const auto a = LetterPaint(m, won ? glm::vec3(1.0f, 0.8f, 0.0f) : glm::vec3(1.0f, 0.12f, 0.05f));
  const auto b = LetterPaint(m, won ? glm::vec3(1.0f, 1.0f, 0.85f) : glm::vec3(1.0f, 0.5f, 0.0f));
  Lettering style;
  style.depth = 2.0f;
  style.paints = [&](int i) { return i % 2 == 0 ? a : b; };
  style.rim = 0.5f;
  style.rim_material = m.AddMaterial(Colour(0.05f, 0.04f, 0.08f, 0, 0));
  constexpr float kWidth = 1.6f;  // camera units when it stops in front of the camera
  const float width = TextWidth(text, style.spacing);
  const float unit = kWidth / width;
  AddText(m, Brush{}.At(Size(glm::vec3(unit)) * Move({-width / 2, -kLetterHeight / 2, 0})), text,
          style);
  ToFileUnits(m, glm::vec3(kEndScale));
  return m;
}

}  // namespace art::meshes
