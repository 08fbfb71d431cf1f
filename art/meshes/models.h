#pragma once

#include <string>

#include "mesh.h"

// Every model of the game, built in world units (or camera units for the overlays) and then
// divided by the scale the game applies when it loads the file.
namespace art::meshes {

Mesh MakeGround();
Mesh MakeWater();
Mesh MakeSky();
Mesh MakeLog();
Mesh MakeBush();

enum class Vehicle { kTruck, kCar, kWagon };
Mesh MakeVehicle(Vehicle kind);

Mesh MakeFrog(int pose);  // 1 rest, 2 crouch, 3 launch, 4 mid-air, 5 landing
Mesh MakeFish(int pose);  // 1 tail left, 2 centre, 3 tail right, 4 centre
Mesh MakeBee(bool wings_up);
Mesh MakeFly(bool wings_up);
Mesh MakeApple();

Mesh MakeTitle();
Mesh MakeMenuItem(const std::string& text);
Mesh MakeEndText(const std::string& text, bool won);
Mesh MakeCredits();
Mesh MakeScoreBar();
Mesh MakeEnergyBar();
Mesh MakeWheel();

// Turns a model built at its shown size into file units for a game scale of s.
void ToFileUnits(Mesh& mesh, glm::vec3 s);

}  // namespace art::meshes
