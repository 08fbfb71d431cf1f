#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace fuzz {

// A broken promise of the code under test, found while checking one input. Deliberately not a
// std::exception, so no handler of the code under test can swallow it.
struct CheckFailure {
  std::string what;
};

// Throws CheckFailure with `what` unless `holds`.
void Require(bool holds, const std::string& what);

using Bytes = std::span<const std::uint8_t>;

// Each check feeds one input to the code under test through the files it reads, inside `folder`
// (which it may fill and empty), and verifies what the code promises about the outcome.

// The game's loader (default path included) and the settings program's reader and writer.
void CheckSettingsFile(Bytes bytes, const std::filesystem::path& folder);

// A .x mesh through MeshBuilder::LoadFromFile. Textures it names are looked up in the current
// directory.
void CheckMeshFile(Bytes bytes, const std::filesystem::path& folder);

// A .bmp picture through Direct3DRM::LoadTexture.
void CheckTextureFile(Bytes bytes, const std::filesystem::path& folder);

// A recorded session through the replay reader, from bytes and from a file.
void CheckReplayFile(Bytes bytes, const std::filesystem::path& folder);

}  // namespace fuzz
