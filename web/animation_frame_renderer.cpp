/*
 * Records the game's draw calls as steps and replays them from a browser callback. Clear and
 * Render append to one list, Present turns that list into the finished frame, and DrawPending runs
 * it through the inner renderer. The callback reaches this object through a weak pointer, because
 * the loop can outlive it.
 */
#include "web/animation_frame_renderer.h"

#include <emscripten/html5.h>

#include <exception>
#include <iostream>

namespace pondix::web {
namespace {

EM_BOOL OnAnimationFrame(double, void* data) {
  auto* self = static_cast<std::weak_ptr<AnimationFrameRenderer*>*>(data);
  const std::shared_ptr<AnimationFrameRenderer*> renderer = self->lock();
  if (!renderer) {
    // The loop owns this heap-allocated weak pointer, and no callback follows once EM_FALSE is
    // returned.
    delete self;
    return EM_FALSE;  // the loop ends with its renderer
  }
  try {
    (*renderer)->DrawPending();
  } catch (const std::exception& e) {
    // As a failed draw of the game's own loop: this frame is lost, the next one is drawn.
    std::cerr << "pondix: a frame cannot be drawn: " << e.what() << "\n";
  }
  return EM_TRUE;
}

}  // namespace

AnimationFrameRenderer::AnimationFrameRenderer(std::unique_ptr<rm::Renderer> drawing)
    : drawing_(std::move(drawing)), self_(std::make_shared<AnimationFrameRenderer*>(this)) {
  emscripten_request_animation_frame_loop(OnAnimationFrame,
                                          new std::weak_ptr<AnimationFrameRenderer*>(self_));
}

AnimationFrameRenderer::~AnimationFrameRenderer() = default;

void AnimationFrameRenderer::Clear(const rm::ViewSetup& view, int flags,
                                   const rm::Color& background) {
  Step step;
  step.view = view;
  step.flags = flags;
  step.background = background;
  building_.push_back(step);
}

void AnimationFrameRenderer::Render(const rm::ViewSetup& view, const rm::DrawSettings& settings,
                                    const rm::Frame& root, rm::RenderStats& stats) {
  Step step;
  step.render = true;
  step.view = view;
  step.settings = settings;
  // Only addresses are kept, so root and stats must stay alive until the step is drawn or
  // replaced.
  step.root = &root;
  step.stats = &stats;
  building_.push_back(step);
}

void AnimationFrameRenderer::Present() {
  // Two Presents before one animation frame leave only the second to draw; the first one's steps
  // are dropped.
  finished_.swap(building_);
  building_.clear();
  drawn_ = false;
}

std::vector<std::uint8_t> AnimationFrameRenderer::ReadPixels(int width, int height) const {
  return drawing_->ReadPixels(width, height);
}

bool AnimationFrameRenderer::DrawPending() {
  if (drawn_) return false;
  // Set before drawing, so a frame whose draw throws is not tried again.
  drawn_ = true;
  for (const Step& step : finished_) {
    if (step.render) {
      drawing_->Render(step.view, step.settings, *step.root, *step.stats);
    } else {
      drawing_->Clear(step.view, step.flags, step.background);
    }
  }
  drawing_->Present();
  return true;
}

}  // namespace pondix::web
