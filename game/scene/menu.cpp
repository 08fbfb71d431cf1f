/*
 * Switches the overlay between menu and play by attaching meshes to their frames and detaching
 * them, with each function taking away what the other one shows.
 */
#include "game/scene/menu.h"

namespace pondix {

void ShowMenu(Game& game, bool initial) {
  World& world = game.world;
  world.MenuPlayFrame->AddVisual(world.MenuPlayMesh);
  world.MenuQuitFrame->AddVisual(world.MenuQuitMesh);
  world.TitleFrame->AddVisual(world.TitleMesh);
  world.SelectorFrame->AddVisual(world.SelectorMesh);
  world.CreditsFrame->AddVisual(world.CreditsMesh);
  if (initial) return;

  world.ScoreBarFrame->DeleteVisual(world.ScoreBarMesh);
  world.EnergyBarFrame->DeleteVisual(world.EnergyBarMesh);
  // Both markers share one wheel mesh, so it has to be detached from each frame separately.
  world.ScoreMarker->DeleteVisual(world.WheelMesh);
  world.EnergyMarker->DeleteVisual(world.WheelMesh);
}

void ShowHud(Game& game) {
  World& world = game.world;
  world.MenuPlayFrame->DeleteVisual(world.MenuPlayMesh);
  world.MenuQuitFrame->DeleteVisual(world.MenuQuitMesh);
  world.TitleFrame->DeleteVisual(world.TitleMesh);
  world.SelectorFrame->DeleteVisual(world.SelectorMesh);
  world.CreditsFrame->DeleteVisual(world.CreditsMesh);

  game.state.Score = 0;
  game.state.Energy = 100;

  world.ScoreBarFrame->AddVisual(world.ScoreBarMesh);
  world.EnergyBarFrame->AddVisual(world.EnergyBarMesh);

  // Offsets are measured in each bar's own frame: Energy 100 stands at +0.75 and Score 0 at -0.75,
  // so a change to the starting values above needs a matching change here.
  world.EnergyMarker->SetPosition(world.EnergyBarFrame, 0.75f, 0, 0);
  world.ScoreMarker->SetPosition(world.ScoreBarFrame, -0.75f, 0, 0);

  world.ScoreMarker->AddVisual(world.WheelMesh);
  world.EnergyMarker->AddVisual(world.WheelMesh);
}

}  // namespace pondix
