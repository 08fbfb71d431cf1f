/*
 * Opens an SDL window and makes an OpenGL context on it, which stays current for the caller's
 * drawing. Video, window and context are acquired in that order and released in reverse.
 */
#include "game/scene/rm/offscreen_context.h"

#include <SDL.h>

#include <string>

#include "game/scene/rm/error.h"

namespace rm {

OffscreenContext::OffscreenContext(int width, int height, bool visible) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw Error(std::string("GL context: no video: ") + SDL_GetError());
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window_ = SDL_CreateWindow("Pondix scene", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (window_ == nullptr) {
    // Copied before the cleanup, whose own SDL calls may replace the message. The destructor does
    // not run when a constructor throws, so each failure undoes the earlier steps itself.
    const std::string cause = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error("GL context: cannot open a window: " + cause);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    const std::string cause = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error("GL context: no OpenGL 3.3 core context: " + cause);
  }
  SDL_GL_SetSwapInterval(0);
}

OffscreenContext::~OffscreenContext() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::function<void()> OffscreenContext::Presenter() {
  // The function holds the bare window pointer, so it must not be called once this object is gone.
  SDL_Window* window = window_;
  return [window] { SDL_GL_SwapWindow(window); };
}

}  // namespace rm
