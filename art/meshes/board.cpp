// The credits board: the credits picture on both faces of a panel in a wooden frame, hung high
// above its origin so it shows below the menu while it spins about its vertical axis.
#include "models.h"
#include "shapes.h"

namespace art::meshes {

Mesh MakeCredits() {
  constexpr float kScale = 0.4f;
  // Camera units, relative to the frame the game hangs the board on.
  constexpr float kWidth = 0.9f, kHeight = 0.45f, kCentreY = 1.13f, kBorder = 0.035f;
  Mesh m;
  Material picture = Colour(1, 1, 1, 0.3f, 0.1f);
  picture.texture = "credits.bmp";
  const int panel = m.AddMaterial(picture);
  const int wood = m.AddMaterial(Colour(0.62f, 0.38f, 0.16f, 0.1f, 0.2f));

  const float l = -kWidth / 2, r = kWidth / 2, b = kCentreY - kHeight / 2,
              t = kCentreY + kHeight / 2;
  constexpr float kFace = 0.006f;
  // Front, read from -z: u grows to +x. Back, read from +z: u grows to -x.
  AddPolygon(m, Brush{}.With(panel),
             {{{l, t, -kFace}, {0, 0}},
              {{r, t, -kFace}, {1, 0}},
              {{r, b, -kFace}, {1, 1}},
              {{l, b, -kFace}, {0, 1}}},
             {0, 0, -1});
  AddPolygon(m, Brush{}.With(panel),
             {{{l, t, kFace}, {1, 0}},
              {{r, t, kFace}, {0, 0}},
              {{r, b, kFace}, {0, 1}},
              {{l, b, kFace}, {1, 1}}},
             {0, 0, 1});
  // The frame's texture coordinates sit on the picture's corner, so a texture laid over the
  // whole board leaves the wood a plain colour.
  Mesh frame;
  const int frame_wood = frame.AddMaterial(m.materials[wood]);
  const Brush fb = Brush{}.With(frame_wood);
  constexpr float kDepth = 0.03f;
  AddBox(frame, fb, {l - kBorder, t, -kDepth}, {r + kBorder, t + kBorder, kDepth}, 0.01f);
  AddBox(frame, fb, {l - kBorder, b - kBorder, -kDepth}, {r + kBorder, b, kDepth}, 0.01f);
  AddBox(frame, fb, {l - kBorder, b, -kDepth}, {l, t, kDepth}, 0.008f);
  AddBox(frame, fb, {r, b, -kDepth}, {r + kBorder, t, kDepth}, 0.008f);
  for (Polygon& p : frame.polygons)
    for (Corner& c : p.corners) c.uv = {0.002f, 0.002f};
  m.Append(frame);

  m.textured = true;
  ToFileUnits(m, glm::vec3(kScale));
  return m;
}

}  // namespace art::meshes
