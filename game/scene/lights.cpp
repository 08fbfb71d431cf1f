#include "game/scene/lights.h"

#include "game/scene/rm/direct3drm.h"

namespace pondix {

void SetupLights(Game& game) {
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  World& world = game.world;

  world.SunLight = d3drm.CreateLightRGB(rm::kLightDirectional, 0.7f, 0.7f, 0.7f);
  // LightFrame keeps its initial orientation, so the sun shines along world +z.
  world.LightFrame = d3drm.CreateFrame(world.SceneRoot);
  world.LightFrame->SetPosition(nullptr, 0, 0, 0);
  world.SunLight->SetRange(1000);
  world.LightFrame->AddLight(world.SunLight);

  world.AmbientLight = d3drm.CreateLightRGB(rm::kLightAmbient, 0.9f, 0.9f, 0.9f);
  world.SceneRoot->AddLight(world.AmbientLight);
}

}  // namespace pondix
