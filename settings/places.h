#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace settings {

// Where the programs find their art and their settings file.
//   Portable: the art lies beside the programs (the build's bin folder, or a copy of it anywhere);
//     pondix.cfg lies there too, shared by both programs.
//   Installed: the programs lie in <prefix>/games, the art in <prefix>/share/games/pondix, the
//     helper programs in <prefix>/libexec/pondix, and each user has pondix.cfg in
//     $XDG_CONFIG_HOME/pondix (~/.config/pondix by default) and the kept games in
//     $XDG_DATA_HOME/pondix/replays (~/.local/share/pondix/replays by default).
//   Portable keeps its games in replays/ beside the programs.
// The board's address (board.cfg) always lies beside pondix.cfg; the player's key and name for the
// board lie in $XDG_DATA_HOME/pondix when installed, and in the replays folder when portable.
enum class Layout { Portable, Installed };

struct Places {
  Layout layout = Layout::Portable;
  std::filesystem::path data_directory;     // the art, the sounds and the About page
  std::filesystem::path settings_file;      // pondix.cfg
  std::filesystem::path helper_directory;   // the programs' helpers (the mesh reader)
  std::filesystem::path replays_directory;  // the recorded session and the kept games
  std::filesystem::path board_file;         // board.cfg: the board's address, beside pondix.cfg
  std::filesystem::path player_directory;   // the player's key and name for the board
};

// The file the art generator always writes; its presence marks a folder that holds the art.
inline constexpr const char* kArtMarker = "frog.x";

// The file holding the board's address, beside pondix.cfg.
inline constexpr const char* kBoardFile = "board.cfg";

// The data folder of an installed program, relative to the folder holding the program.
inline constexpr const char* kInstalledDataFromPrograms = "../share/games/pondix";
// The helper programs' folder of an installed program, relative to the folder holding the program.
inline constexpr const char* kInstalledHelpersFromPrograms = "../libexec/pondix";

// What the choice reads from the environment: only absolute values count.
struct UserFolders {
  std::optional<std::string> xdg_config_home;
  std::optional<std::string> home;
  std::optional<std::string> xdg_data_home;
};

// The installed settings file for these folders: $XDG_CONFIG_HOME/pondix/pondix.cfg, else
// $HOME/.config/pondix/pondix.cfg, else under `fallback_home` (the account's home folder).
std::filesystem::path InstalledSettingsFile(const UserFolders& folders,
                                            const std::filesystem::path& fallback_home);

// The installed replays folder for these folders: $XDG_DATA_HOME/pondix/replays, else
// $HOME/.local/share/pondix/replays, else under `fallback_home`.
std::filesystem::path InstalledReplaysDirectory(const UserFolders& folders,
                                                const std::filesystem::path& fallback_home);

// Makes every missing folder down to `folder`, each private to the user (mode 0700) as the XDG
// base directories ask. Errors are left to the write that needs the folder.
void MakePrivateFolders(const std::filesystem::path& folder);

// Decides the layout from the folder holding the running program: the art beside it means
// portable; the art in the installed data folder means installed; anything else is portable (the
// missing art is then reported as it always was). Write permissions play no part.
Places FindPlaces(const std::filesystem::path& program_directory, const UserFolders& folders,
                  const std::filesystem::path& fallback_home);

// The places of the running program, found from /proc/self/exe (the current folder when that
// cannot be read) and the environment. When installed, the settings folder is made (mode 0700)
// if it is missing; a failure there shows later, when the file cannot be written.
Places PlacesOfThisProgram();

}  // namespace settings
