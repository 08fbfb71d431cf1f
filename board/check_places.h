#pragma once

#include <filesystem>

namespace board {

// Where pondix-board finds the check program and the art it gives the check, unless told.
//   Built: pondix-check lies beside pondix-board in the program folder, with the art; the check
//     finds the art itself (no data folder is passed).
//   Installed: pondix-board in <prefix>/bin, pondix-check (and its mesh reader) in
//     <prefix>/libexec/pondix-board, the art in <prefix>/share/pondix-board.
struct CheckPlaces {
  std::filesystem::path check;
  std::filesystem::path data;  // empty: the check's own places
};

inline constexpr const char* kCheckProgram = "pondix-check";
// The installed check's folder and the installed art, relative to the folder holding the board.
inline constexpr const char* kInstalledCheckFromBoard = "../libexec/pondix-board";
inline constexpr const char* kInstalledDataFromBoard = "../share/pondix-board";

// The check beside the board when there is one there; else the installed check, with the installed
// art, when that check exists; else the check beside the board (whose absence the board then
// reports when it asks the check for its version).
CheckPlaces FindCheckPlaces(const std::filesystem::path& board_folder);

}  // namespace board
