/*
 * Builds small scenes as a tree of frames under one root, which holds the lights, the camera and
 * the models. Show adds a model, then Look or Frame aims the camera, and the caller renders root
 * through it. BuildWorld fills a stage with the playfield and reads the camera's position for the
 * sky, so the camera must be placed before it is called.
 */
#include "stage.h"

#include <algorithm>
#include <cmath>

namespace preview {

Stage::Stage(rm::Direct3DRM& d) : d3d(d) {
  root = d3d.CreateFrame(nullptr);
  root->SetSceneBackgroundRGB(0.7f, 0.7f, 0.7f);
  auto sun = d3d.CreateLightRGB(rm::kLightDirectional, 0.7f, 0.7f, 0.7f);
  // A directional light shines along its frame's z axis; this frame is never turned, so the light
  // follows the root's z.
  d3d.CreateFrame(root)->AddLight(sun);
  root->AddLight(d3d.CreateLightRGB(rm::kLightAmbient, 0.9f, 0.9f, 0.9f));
  camera = d3d.CreateFrame(root);
}

std::shared_ptr<rm::Frame> Stage::Show(const std::string& file, rm::Vector scale,
                                       const std::shared_ptr<rm::Frame>& parent, rm::Vector at) {
  auto mesh = d3d.CreateMeshBuilder();
  mesh->LoadFromFile(file);
  // Scales the mesh, not the frame, so a later kReplace rotation keeps the size, and children of
  // the frame are not scaled with it.
  mesh->ScaleMesh(scale.x, scale.y, scale.z);
  auto frame = d3d.CreateFrame(parent);
  frame->AddVisual(mesh);
  // The null reference makes `at` relative to the parent: world axes under root, camera axes under
  // the camera.
  frame->SetPosition(nullptr, at.x, at.y, at.z);
  return frame;
}

void Stage::Look(rm::Vector eye, rm::Vector target) {
  camera->SetPosition(root, eye.x, eye.y, eye.z);
  // LookAt aims at a frame rather than a point, so an empty one is placed at the target. kNoRoll
  // keeps the horizon level.
  auto mark = d3d.CreateFrame(root);
  mark->SetPosition(root, target.x, target.y, target.z);
  camera->LookAt(mark, nullptr, rm::Frame::kNoRoll);
}

void Stage::Frame(const std::shared_ptr<rm::Frame>& model, rm::Vector from) {
  const rm::Box box = model->GetVisual(0)->GetBox();
  const rm::Vector mid{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                       (box.min.z + box.max.z) / 2};
  // Half the box's diagonal, the radius of a sphere that encloses the model from whatever side it
  // is seen.
  const float radius =
      std::hypot(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z) / 2;
  const float len = std::hypot(from.x, from.y, from.z);
  // The distance grows with the model, so large and small ones fill a similar part of the tile. A
  // radius of 0.42 gives distance 1 and front 0.1; from radius 2.1 upward front stays at 0.5.
  // `from` must not be zero, since its length is a divisor.
  const float distance = radius / 0.42f;
  front = std::min(0.5f, distance / 10);
  // The box is in the model's own axes, so its centre goes through the frame's position and
  // rotation before the camera is aimed.
  const rm::Vector centre = model->Transform(root, mid);
  Look({centre.x + from.x / len * distance, centre.y + from.y / len * distance,
        centre.z + from.z / len * distance},
       centre);
}

void BuildWorld(Stage& s, rm::Vector frog_at) {
  auto ground_material = s.d3d.CreateMaterial(1);
  ground_material->SetSpecular(0.1f, 0.1f, 0.1f);
  s.Show("ground.x", {1, 1, 1}, s.root, {0, 0, 0})->GetVisual(0)->SetMaterial(ground_material);

  // Centred on the camera, so the sky surrounds the viewer in every scene.
  auto sky = s.Show("sky.x", {3.6f, 3.6f, 3.6f}, s.root, s.camera->GetPosition(s.root));
  auto sky_material = s.d3d.CreateMaterial(1);
  sky->GetVisual(0)->SetMaterial(sky_material);

  auto water = s.Show("water.x", {1, 1, 1}, s.root, {0, 0, 0});
  water->GetVisual(0)->SetTexture(s.d3d.LoadTexture("caust0.bmp"));

  const float rows[] = {-36.5f, -39.6f, -42.6f, -45.7f, -48.7f, -51.8f, -54.8f, -57.9f, -60.9f};
  // The multiplier and remainder scatter the logs without random numbers, so each run gives the
  // same picture: x is -25, 12, -1 and so on, within -25 to 24.
  for (int i = 0; i < 9; ++i)
    s.Show("log.x", {0.1f, 0.1f, 0.1f}, s.root, {float((i * 37) % 50 - 25), -0.5f, rows[i]});

  // Ten bushes six units apart from x 34 to -32, with gaps at x 16 and -8 where i is 3 and 7.
  for (int i = 0; i < 12; ++i)
    if (i != 3 && i != 7)
      s.Show("bush.x", {0.16f, 0.13f, 0.15f}, s.root, {34 - 6.0f * i, 0, -24.3f});

  const char* kinds[] = {"truck.x", "car.x", "wagon.x"};
  const float lanes[] = {13, 6, -2, -9};
  // Kinds repeat every three and lanes every four, so the pairings vary: i = 4 is a car in the
  // first lane at x 20. The first two lanes face one way and the last two the other.
  for (int i = 0; i < 6; ++i) {
    auto v = s.Show(kinds[i % 3], {0.07f, 0.06f, 0.07f}, s.root,
                    {float(i * 23 % 50 - 22), 0, lanes[i % 4]});
    v->AddRotation(rm::Frame::kReplace, 0, 1, 0, (i % 4 < 2 ? 1.5707964f : -1.5707964f));
    // Set again because the kReplace rotation has just cleared the position given to Show.
    v->SetPosition(nullptr, float(i * 23 % 50 - 22), 0, lanes[i % 4]);
    v->GetVisual(0)->SetMaterial(ground_material);
  }

  s.Show("frog1.x", {0.03f, 0.03f, 0.03f}, s.root, frog_at);
  // The clamp keeps the fish among the log rows even when the frog is far away: a frog at z 9.6
  // puts it at -36, one at -45.7 puts it at -49.7.
  s.Show("fish2.x", {0.08f, 0.08f, 0.08f}, s.root,
         {frog_at.x + 1.5f, -1, std::clamp(frog_at.z - 4, -61.0f, -36.0f)});
  auto apple = s.Show("apple.x", {0.02f, 0.02f, 0.02f}, s.root, {frog_at.x + 3, 0.3f, -66});
  // Hung on the apple's frame, so it hovers two units above the apple and would move with it.
  s.Show("bee1.x", {0.02f, 0.02f, 0.02f}, apple, {0, 2, 0});
  s.Show("bee2.x", {0.02f, 0.02f, 0.02f}, s.root, {frog_at.x - 2, 0.5f, frog_at.z - 4});
  s.Show("fly1.x", {0.016f, 0.016f, 0.016f}, s.root, {frog_at.x + 1.2f, 0.4f, frog_at.z - 2});
}

}  // namespace preview
