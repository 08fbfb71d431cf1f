#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/offscreen_context.h"
#include "tests/scene_rm/keep_gl_driver_loaded.h"

// Counts the allocations made by this program's own code (the scene layer is linked into it),
// leaving out those of the GL driver and the X libraries, through the sanitizer's allocation
// hooks. The test build runs with AddressSanitizer; without it the hooks do not exist.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
thread_local bool inside_hook = false;

const void* ProgramBase() {
  Dl_info info{};
  dladdr(reinterpret_cast<const void*>(&ProgramBase), &info);
  return info.dli_fbase;
}

// An allocation is ours when one of the first callers outside the sanitizer runtime (allowing
// for the C++ library's own frames) lies in this program.
void CountAllocation(const volatile void*, std::size_t) {
  if (!counting.load(std::memory_order_relaxed) || inside_hook) return;
  inside_hook = true;
  void* callers[16];
  const int depth = backtrace(callers, 16);
  int outside_runtime = 0;
  for (int i = 0; i < depth && outside_runtime < 4; ++i) {
    Dl_info info{};
    if (dladdr(callers[i], &info) == 0 || info.dli_fname == nullptr) continue;
    if (std::strstr(info.dli_fname, "libasan") || std::strstr(info.dli_fname, "libubsan")) continue;
    if (info.dli_fbase == ProgramBase() &&
        !(callers[i] >= reinterpret_cast<void*>(&CountAllocation) &&
          callers[i] < reinterpret_cast<const char*>(&CountAllocation) + 512)) {
      allocations.fetch_add(1, std::memory_order_relaxed);
      break;
    }
    ++outside_runtime;
  }
  inside_hook = false;
}
void IgnoreRelease(const volatile void*) {}

}  // namespace

namespace {

// Once every mesh and texture is on the device, drawing a moving scene allocates nothing.
TEST(SteadyFramesTest, DrawingAMovingSceneAllocatesNothing) {
  if (__sanitizer_install_malloc_and_free_hooks == nullptr) {
    GTEST_SKIP() << "allocations are counted in the sanitizer build only";
  }
  void* warm_up[4];
  backtrace(warm_up, 4);  // loads what backtrace needs before the hook uses it
  ASSERT_NE(__sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreRelease), 0);
  ASSERT_EQ(chdir(RM_FIXTURES), 0);
  rm::OffscreenContext context(160, 120, false);
  KeepGlDriverLoaded();
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  for (const bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "GL");
    auto device = headless ? d3drm.CreateHeadlessDevice(160, 120)
                           : d3drm.CreateDeviceFromClipper(context.Presenter(), 160, 120);
    device->SetDither(1);
    auto scene = d3drm.CreateFrame(nullptr);
    scene->AddLight(d3drm.CreateLightRGB(rm::kLightAmbient, 0.5f, 0.5f, 0.5f));
    scene->AddLight(d3drm.CreateLightRGB(rm::kLightDirectional, 0.5f, 0.5f, 0.5f));
    auto camera = d3drm.CreateFrame(scene);
    auto viewport = d3drm.CreateViewport(device, camera, 0, 0, 160, 120);
    auto cube = d3drm.CreateMeshBuilder();
    cube->LoadFromFile("cube.x");
    auto glass = d3drm.CreateMeshBuilder();
    glass->LoadFromFile("glass_quad.x");
    std::vector<std::shared_ptr<rm::Frame>> frames;
    for (int i = 0; i < 8; ++i) {
      auto frame = d3drm.CreateFrame(scene);
      frame->SetPosition(nullptr, static_cast<float>(i % 4) * 3 - 4.5f, 0, 10.0f + i);
      frame->AddVisual(i % 3 == 0 ? glass : cube);
      frames.push_back(frame);
    }
    auto draw = [&] {
      for (auto& frame : frames) frame->AddRotation(rm::Frame::kBefore, 0, 1, 0, 0.1f);
      camera->SetPosition(camera, 0, 0, 0.05f);
      viewport->Clear(7);
      viewport->Render(scene);
      device->Update();
    };
    draw();
    draw();
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) draw();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(device->Stats().frames_rendered, 22u);
  }
}

}  // namespace
