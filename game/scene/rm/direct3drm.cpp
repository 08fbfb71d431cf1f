/*
 * Builds the scene's objects and ties them to what they share. One importer, chosen at compile
 * time by platform, is made with the root and handed to each mesh builder, which is how prefetched
 * files reach builders made later. Frames are linked into their parent here, while the remaining
 * objects are plain shared allocations whose constructors do the checking.
 */
#include "game/scene/rm/direct3drm.h"

#include "game/scene/rm/headless_renderer.h"
#ifdef __EMSCRIPTEN__
#include "game/scene/rm/packed_mesh_importer.h"
#else
#include "game/scene/rm/x_file_reader.h"
#endif

namespace rm {

#ifdef __EMSCRIPTEN__
Direct3DRM::Direct3DRM(const std::filesystem::path&)
    : importer_(std::make_shared<PackedMeshImporter>()) {}
#else
Direct3DRM::Direct3DRM(const std::filesystem::path& mesh_reader)
    : importer_(std::make_shared<XFileImporter>(mesh_reader)) {}
#endif

void Direct3DRM::PrefetchMeshes(const std::vector<std::string>& files) {
  importer_->Prefetch(files);
}

std::shared_ptr<Frame> Direct3DRM::CreateFrame(const std::shared_ptr<Frame>& parent) {
  // Frame's constructor is private and open to this class as a friend, so std::make_shared could
  // not call it.
  std::shared_ptr<Frame> frame(new Frame(parent.get()));
  // The parent owns the child through this list, while the child points back with a raw pointer,
  // so there is no ownership cycle. A root is in no list and lives only as long as its holders
  // keep it.
  if (parent != nullptr) parent->children_.push_back(frame);
  return frame;
}

std::shared_ptr<MeshBuilder> Direct3DRM::CreateMeshBuilder() {
  return std::make_shared<MeshBuilder>(importer_);
}

std::shared_ptr<Texture> Direct3DRM::LoadTexture(const std::string& file) {
  return std::make_shared<Texture>(Texture::FromFile(file));
}

std::shared_ptr<Material> Direct3DRM::CreateMaterial(float power) {
  return std::make_shared<Material>(power);
}

std::shared_ptr<Light> Direct3DRM::CreateLightRGB(int type, float r, float g, float b) {
  return std::make_shared<Light>(type, r, g, b);
}

std::shared_ptr<Device> Direct3DRM::CreateHeadlessDevice(int width, int height) {
  return std::make_shared<Device>(std::make_unique<HeadlessRenderer>(), width, height);
}

std::shared_ptr<Viewport> Direct3DRM::CreateViewport(const std::shared_ptr<Device>& device,
                                                     const std::shared_ptr<Frame>& camera, int x,
                                                     int y, int width, int height) {
  return std::make_shared<Viewport>(device, camera, x, y, width, height);
}

}  // namespace rm
