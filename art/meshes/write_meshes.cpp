// Writes every mesh file of the game into the program directory.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art.h"
#include "models.h"
#include "xfile.h"

namespace art {

// Builds, compiles and writes each mesh in table order, then duplicates one result. The copy has
// to come last, since it reads frog1.x back from dir. An exception from a write ends the run,
// leaving the files already written in place.
void WriteMeshes(const std::filesystem::path& dir) {
  using namespace meshes;
  // The table holds makers rather than meshes, so a mesh is built only when its turn comes and is
  // released once its file is written. Makers that need an argument are wrapped in lambdas to fit
  // the common signature.
  const std::vector<std::pair<std::string, std::function<Mesh()>>> files = {
      {"ground", MakeGround},
      {"water", MakeWater},
      {"sky", MakeSky},
      {"log", MakeLog},
      {"bush", MakeBush},
      {"truck", [] { return MakeVehicle(Vehicle::kTruck); }},
      {"car", [] { return MakeVehicle(Vehicle::kCar); }},
      {"wagon", [] { return MakeVehicle(Vehicle::kWagon); }},
      {"frog1", [] { return MakeFrog(1); }},
      {"frog2", [] { return MakeFrog(2); }},
      {"frog3", [] { return MakeFrog(3); }},
      {"frog4", [] { return MakeFrog(4); }},
      {"frog5", [] { return MakeFrog(5); }},
      {"fish1", [] { return MakeFish(1); }},
      {"fish2", [] { return MakeFish(2); }},
      {"fish3", [] { return MakeFish(3); }},
      {"fish4", [] { return MakeFish(4); }},
      {"bee1", [] { return MakeBee(true); }},
      {"bee2", [] { return MakeBee(false); }},
      {"fly1", [] { return MakeFly(true); }},
      {"fly2", [] { return MakeFly(false); }},
      {"apple", MakeApple},
      {"title", MakeTitle},
      {"menuplay", [] { return MakeMenuItem("PLAY"); }},
      {"menuquit", [] { return MakeMenuItem("QUIT"); }},
      {"youwon", [] { return MakeEndText("YOU WON!", true); }},
      {"gameover", [] { return MakeEndText("GAME OVER", false); }},
      {"credits", MakeCredits},
      {"scorebar", MakeScoreBar},
      {"energybar", MakeEnergyBar},
      {"wheel", MakeWheel},
  };
  for (const auto& [name, make] : files) {
    std::string id = name;
    // The subtraction works only for a first letter in a to z, so names here must be non-empty and
    // start in lower case: "frog1" gives the id Frog1 but the file frog1.x.
    id[0] = char(id[0] - 'a' + 'A');
    WriteXFile(dir / (name + ".x"), Compile(make()), id);
  }
  // The rest pose once more, under the name the game reloads after a squash.
  std::filesystem::copy_file(dir / "frog1.x", dir / "frog.x",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace art
