/*
 * Works out where the program's art, settings, replays and board files lie. PlacesOfThisProgram
 * gathers the program's folder, the environment and the account's home, and FindPlaces chooses the
 * layout from them by looking for the art marker. FindPlaces creates nothing; the settings folder
 * is made afterwards, for the installed layout only.
 */
#include "settings/places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace settings {
namespace {

bool HoldsArt(const std::filesystem::path& folder) {
  // With an error code a missing or unreadable folder gives false instead of an exception.
  std::error_code error;
  return std::filesystem::is_regular_file(folder / kArtMarker, error);
}

std::optional<std::filesystem::path> AbsoluteFolder(const std::optional<std::string>& value) {
  // Unset, empty and relative values are treated alike, so the caller moves on to its next choice.
  if (!value || value->empty()) return std::nullopt;
  const std::filesystem::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The account's home folder from the password database; "/" when there is none.
std::filesystem::path AccountHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The entry's strings point into buffer; returning a path copies the folder name before buffer
  // goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/";
}

std::filesystem::path RunningProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && self.is_absolute()) return self.parent_path();
  // If this fails too, the result is an empty path, not an exception.
  return std::filesystem::current_path(error);
}

}  // namespace

void MakePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path built;
  for (const std::filesystem::path& part : folder) {
    built /= part;
    // The root itself is skipped. For /a/b the calls are /a, then /a/b; a folder that exists makes
    // mkdir fail harmlessly and keeps its mode.
    if (built == built.root_path()) continue;
    mkdir(built.c_str(), 0700);
  }
}

std::filesystem::path InstalledReplaysDirectory(const UserFolders& folders,
                                                const std::filesystem::path& fallback_home) {
  if (const auto data_home = AbsoluteFolder(folders.xdg_data_home)) {
    return *data_home / "pondix" / "replays";
  }
  const std::filesystem::path home = AbsoluteFolder(folders.home).value_or(fallback_home);
  return home / ".local" / "share" / "pondix" / "replays";
}

std::filesystem::path InstalledSettingsFile(const UserFolders& folders,
                                            const std::filesystem::path& fallback_home) {
  if (const auto config_home = AbsoluteFolder(folders.xdg_config_home)) {
    return *config_home / "pondix" / "pondix.cfg";
  }
  const std::filesystem::path home = AbsoluteFolder(folders.home).value_or(fallback_home);
  return home / ".config" / "pondix" / "pondix.cfg";
}

Places FindPlaces(const std::filesystem::path& program_directory, const UserFolders& folders,
                  const std::filesystem::path& fallback_home) {
  if (!HoldsArt(program_directory)) {
    // Purely textual: /usr/games becomes /usr/share/games/pondix, without resolving links.
    const std::filesystem::path data =
        (program_directory / kInstalledDataFromPrograms).lexically_normal();
    if (HoldsArt(data)) {
      const std::filesystem::path settings_file = InstalledSettingsFile(folders, fallback_home);
      const std::filesystem::path replays = InstalledReplaysDirectory(folders, fallback_home);
      // Filled by position, so the order must follow the fields of Places. With the default
      // folders the board file lands in ~/.config/pondix and the player's folder is
      // ~/.local/share/pondix, one above the replays.
      return Places{Layout::Installed,
                    data,
                    settings_file,
                    (program_directory / kInstalledHelpersFromPrograms).lexically_normal(),
                    replays,
                    settings_file.parent_path() / kBoardFile,
                    replays.parent_path()};
    }
  }
  return Places{Layout::Portable,
                program_directory,
                program_directory / "pondix.cfg",
                program_directory,
                program_directory / "replays",
                program_directory / kBoardFile,
                program_directory / "replays"};
}

Places PlacesOfThisProgram() {
  // All three members have the same type, so a swapped order would still compile; HOME comes
  // second.
  const UserFolders folders{Variable("XDG_CONFIG_HOME"), Variable("HOME"),
                            Variable("XDG_DATA_HOME")};
  Places places = FindPlaces(RunningProgramFolder(), folders, AccountHome());
  if (places.layout == Layout::Installed) MakePrivateFolders(places.settings_file.parent_path());
  return places;
}

}  // namespace settings
