#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/rm/device.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/frame.h"
#include "game/scene/rm/light.h"
#include "game/scene/rm/material.h"
#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/mesh_importer.h"
#include "game/scene/rm/texture.h"
#include "game/scene/rm/vector.h"
#include "game/scene/rm/viewport.h"

namespace rm {

// The retained-mode root: makes frames, meshes, textures, materials, lights, devices and
// viewports. Everything but the devices and viewports works without a window.
class Direct3DRM {
 public:
  // Starts the mesh reader (mesh_reader: the program, kMeshReaderProgram in the programs' helper
  // folder), the process that reads the .x files of every mesh builder made here, so it is ready
  // when the first file is named. Throws rm::Error when it cannot be started. In the browser no
  // program can be started: there every NAME.x is read from its packed NAME.x.mesh (see
  // PackedMeshImporter) and mesh_reader is not used.
  explicit Direct3DRM(const std::filesystem::path& mesh_reader);

  // A frame at the parent's origin with the parent's axes; nullptr for the root of a scene.
  std::shared_ptr<Frame> CreateFrame(const std::shared_ptr<Frame>& parent);
  // An empty mesh builder; its files are read by this root's reader process.
  std::shared_ptr<MeshBuilder> CreateMeshBuilder();
  // Has the reader start on these .x files (relative to the current directory) now, in this
  // order, while the caller goes on: the builders that load them later take what was read.
  void PrefetchMeshes(const std::vector<std::string>& files);
  // The reader of this root's mesh builders: for tests.
  const MeshImporter& Importer() const { return *importer_; }
  // Reads a .bmp file (relative to the current directory); throws rm::Error.
  std::shared_ptr<Texture> LoadTexture(const std::string& file);
  // A material with this specular power; its colours start black.
  std::shared_ptr<Material> CreateMaterial(float power);
  // type 0 ambient or 3 directional; throws rm::Error for another type.
  std::shared_ptr<Light> CreateLightRGB(int type, float r, float g, float b);

  // A device drawing into a window of width x height pixels through the OpenGL 3.3 (or later)
  // core context that is current on this thread; present shows a finished frame (swaps the
  // window's buffers). Throws rm::Error when there is no such context or a shader fails.
  // Defined in the GL part of the scene layer (pondix_rm_gl).
  std::shared_ptr<Device> CreateDeviceFromClipper(Device::Present present, int width, int height);
  // A device that draws nothing: its viewports walk the scene and count what they would draw.
  std::shared_ptr<Device> CreateHeadlessDevice(int width, int height);

  // A viewport of the device, rendering from camera, covering (x, y, width, height) in pixels
  // from the top-left corner.
  std::shared_ptr<Viewport> CreateViewport(const std::shared_ptr<Device>& device,
                                           const std::shared_ptr<Frame>& camera, int x, int y,
                                           int width, int height);

 private:
  std::shared_ptr<MeshImporter> importer_;
};

}  // namespace rm
