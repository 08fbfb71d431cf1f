/*
 * Collects the scene's draw items for the camera and overwrites the statistics with counts of the
 * non-empty meshes and their faces, issuing no draw calls.
 */
#include "game/scene/rm/headless_renderer.h"

namespace rm {

void HeadlessRenderer::Render(const ViewSetup& view, const DrawSettings&, const Frame& root,
                              RenderStats& stats) {
  walk_.Collect(root, view.camera);
  stats.visuals_drawn = 0;
  stats.faces_drawn = 0;
  for (const DrawItem& item : walk_.Items()) {
    const MeshBuilder& mesh = **item.mesh;
    if (mesh.GetFaceCount() == 0) continue;
    ++stats.visuals_drawn;
    stats.faces_drawn += mesh.GetFaceCount();
  }
}

}  // namespace rm
