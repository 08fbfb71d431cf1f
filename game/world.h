#pragma once

#include <array>
#include <memory>

#include "game/scene/rm/frame.h"
#include "game/scene/rm/light.h"
#include "game/scene/rm/material.h"
#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/texture.h"

namespace pondix {

using FramePtr = std::shared_ptr<rm::Frame>;
using MeshPtr = std::shared_ptr<rm::MeshBuilder>;
using TexturePtr = std::shared_ptr<rm::Texture>;
using MaterialPtr = std::shared_ptr<rm::Material>;
using LightPtr = std::shared_ptr<rm::Light>;

// Every object of the scene. Made once at start-up and kept for the whole run: SceneRoot,
// CameraGoal and Camera by InitGame, the lights by SetupLights, everything else by LoadWorld.
// Modes are switched by attaching and detaching visuals, never by rebuilding.
struct World {
  // Made by start-up; CameraGoal and Camera are children of SceneRoot.
  FramePtr SceneRoot;
  FramePtr CameraGoal;  // where the view should be; Camera glides toward it
  FramePtr Camera;      // the frame the viewport renders from

  // Lights.
  FramePtr LightFrame;
  LightPtr SunLight;
  LightPtr AmbientLight;

  // Playfield.
  FramePtr GroundFrame;
  MeshPtr GroundMesh;
  MaterialPtr GroundMaterial;  // shared by GroundMesh and the ten vehicle meshes

  std::array<FramePtr, 9> LogFrames;
  MeshPtr LogMesh;  // one builder shown by all nine logs

  FramePtr SkyFrame;
  MeshPtr SkyMesh;
  TexturePtr CloudsTexture;
  MaterialPtr SkyMaterial;

  FramePtr WaterFrame;
  MeshPtr WaterMesh;
  std::array<TexturePtr, 16> CausticTextures;

  std::array<FramePtr, 12> BushFrames;
  MeshPtr BushMesh;  // one builder shown by every bush that is not a gap

  std::array<FramePtr, 10> VehicleFrames;
  std::array<MeshPtr, 10> VehicleMeshes;

  // Creatures.
  FramePtr FrogMarker;  // empty frame used as a movable target point
  FramePtr FrogFrame;
  std::array<MeshPtr, 5> FrogMeshes;
  MeshPtr SquashMesh;   // not attached until a squash
  MeshPtr SquashShape;  // "frog.x" as read at start-up, scaled; nullptr when it could not be read

  FramePtr FishFrame;
  std::array<MeshPtr, 4> FishMeshes;

  FramePtr AppleFrame;
  MeshPtr AppleMesh;

  FramePtr BeeFrame;
  FramePtr AppleBee;  // child of AppleFrame
  std::array<MeshPtr, 2> BeeMeshes;

  FramePtr FlyFrame;
  std::array<MeshPtr, 2> FlyMeshes;

  // Overlays hung on Camera.
  FramePtr EndFrame;
  MeshPtr YouWonMesh;
  MeshPtr GameOverMesh;

  FramePtr MenuPlayFrame;
  MeshPtr MenuPlayMesh;
  FramePtr MenuQuitFrame;
  MeshPtr MenuQuitMesh;
  FramePtr TitleFrame;
  MeshPtr TitleMesh;
  FramePtr SelectorFrame;
  MeshPtr SelectorMesh;
  FramePtr CreditsFrame;
  MeshPtr CreditsMesh;
  TexturePtr CreditsTexture;

  FramePtr ScoreBarFrame;
  MeshPtr ScoreBarMesh;
  FramePtr EnergyBarFrame;
  MeshPtr EnergyBarMesh;
  FramePtr ScoreMarker;   // child of ScoreBarFrame
  FramePtr EnergyMarker;  // child of EnergyBarFrame
  MeshPtr WheelMesh;      // one builder shown by both markers
};

}  // namespace pondix
