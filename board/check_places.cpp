/*
 * Tries two folder layouts in turn and returns the check program's path with the art folder that
 * goes with it.
 */
#include "board/check_places.h"

#include <system_error>

namespace board {

CheckPlaces FindCheckPlaces(const std::filesystem::path& board_folder) {
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code error;
  const std::filesystem::path beside = board_folder / kCheckProgram;
  if (std::filesystem::is_regular_file(beside, error)) return {beside, {}};
  const std::filesystem::path installed =
      (board_folder / kInstalledCheckFromBoard / kCheckProgram).lexically_normal();
  if (std::filesystem::is_regular_file(installed, error)) {
    return {installed, (board_folder / kInstalledDataFromBoard).lexically_normal()};
  }
  return {beside, {}};
}

}  // namespace board
