/*
 * Brings finished frames to the window through OpenGL in two ways: DrawPicture uploads a surface
 * as a texture and draws it, while RenderOffscreen redirects drawing into a framebuffer that
 * ShowScaledFrame later stretches into the window. Both clear the whole drawable to black first,
 * so whatever lies outside the given place shows as bars. A nonzero framebuffer_ marks the
 * offscreen mode, and RenderDirect ends it. The GL context must be current for all of this, and
 * presenting the result is left to the caller.
 */
#include "platform/gl_screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "platform/gl/shader_program.h"

namespace platform {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 texture_uv;
void main() {
  texture_uv = uv;
  gl_Position = vec4(position, 0.0, 1.0);
}
)";

// The alpha is fixed at 1, so the picture's own alpha has no effect on the window.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 texture_uv;
uniform sampler2D picture;
out vec4 colour;
void main() { colour = vec4(texture(picture, texture_uv).rgb, 1.0); }
)";

// The GL state a draw of ours changes, put back when it ends.
class SavedState {
 public:
  // Saves the caller's state, then sets a known one for the draw: the listed tests off and all
  // colour channels writable.
  SavedState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertex_array_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active_texture_);
    // Texture bindings belong to a unit, so unit 0 is selected before its binding is read. It
    // stays active for the draw.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_framebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_colour_.data());
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_alignment_);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpack_row_length_);
    for (size_t i = 0; i < kCaps.size(); ++i) enabled_[i] = glIsEnabled(kCaps[i]);
    glGetBooleanv(GL_COLOR_WRITEMASK, colour_mask_.data());
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth_mask_);
    for (GLenum cap : kCaps) glDisable(cap);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  ~SavedState() {
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vertex_array_));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer_));
    // This must come before the active unit is restored, because the saved binding was read from
    // unit 0.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    glActiveTexture(static_cast<GLenum>(active_texture_));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_framebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_framebuffer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glClearColor(clear_colour_[0], clear_colour_[1], clear_colour_[2], clear_colour_[3]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_alignment_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, unpack_row_length_);
    // The constructor switched all of these off, so only those that were on need a call.
    for (size_t i = 0; i < kCaps.size(); ++i) {
      if (enabled_[i]) glEnable(kCaps[i]);
    }
    glColorMask(colour_mask_[0], colour_mask_[1], colour_mask_[2], colour_mask_[3]);
    glDepthMask(depth_mask_);
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  // The scissor test would crop clears and blits as well as draws; the others could drop or blend
  // the picture's pixels.
  static constexpr std::array<GLenum, 5> kCaps{GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND,
                                               GL_SCISSOR_TEST, GL_STENCIL_TEST};
  GLint program_ = 0, vertex_array_ = 0, array_buffer_ = 0, active_texture_ = 0, texture_ = 0;
  GLint draw_framebuffer_ = 0, read_framebuffer_ = 0;
  GLint unpack_alignment_ = 4, unpack_row_length_ = 0;
  std::array<GLint, 4> viewport_{};
  std::array<GLfloat, 4> clear_colour_{};
  std::array<GLboolean, kCaps.size()> enabled_{};
  std::array<GLboolean, 4> colour_mask_{};
  GLboolean depth_mask_ = GL_TRUE;
};

// Leaves the window's framebuffer bound for drawing. Both callers rely on this to reach the window
// even while offscreen mode is on.
void ClearDrawable(int drawable_width, int drawable_height) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable_width, drawable_height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

// Finds the largest centred rectangle with the picture's proportions. The products are 64-bit
// because two int sizes multiplied can overflow an int.
ScreenRect FitKeepingAspect(int picture_width, int picture_height, int drawable_width,
                            int drawable_height) {
  // An empty picture has no ratio and would divide by zero below, so it gets the whole drawable.
  if (picture_width <= 0 || picture_height <= 0) return {0, 0, drawable_width, drawable_height};
  // Compare width/height ratios in integers: the picture is wider than the drawable when
  // picture_width * drawable_height > drawable_width * picture_height.
  const long long wide = static_cast<long long>(picture_width) * drawable_height;
  const long long tall = static_cast<long long>(drawable_width) * picture_height;
  ScreenRect fit;
  // For 640x480 in 1920x1080, wide is 691200 and tall is 921600, so the height is 1080, the width
  // 691200 / 480 = 1440 and x is 240. In 800x1000 the width limits instead: 800x600 with y at 200.
  if (wide >= tall) {
    fit.width = drawable_width;
    fit.height = static_cast<int>(tall / picture_width);
  } else {
    fit.height = drawable_height;
    fit.width = static_cast<int>(wide / picture_height);
  }
  fit.x = (drawable_width - fit.width) / 2;
  fit.y = (drawable_height - fit.height) / 2;
  return fit;
}

GlScreen::GlScreen() {
  try {
    // Linking comes first, so a failure throws before any other GL object exists that would need
    // freeing.
    program_ = gl::LinkProgram({kVertexShader}, {kFragmentShader});
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string("window: ") + error.what());
  }

  // The previous bindings are put back after setup, so making a screen does not disturb the
  // caller's drawing.
  GLint old_vertex_array = 0;
  GLint old_array_buffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &old_vertex_array);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &old_array_buffer);
  glGenVertexArrays(1, &vertex_array_);
  glGenBuffers(1, &vertex_buffer_);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  // A full-viewport strip; v runs downwards because pictures are stored top row first.
  const std::array<GLfloat, 16> strip{-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
  glBufferData(GL_ARRAY_BUFFER, sizeof(strip), strip.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Each vertex is x, y, u, v: 16 bytes, with uv at byte 8. The vertex array remembers the layout
  // and its buffer, so DrawPicture only has to bind the array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                        reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
  glBindVertexArray(static_cast<GLuint>(old_vertex_array));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(old_array_buffer));

  GLint old_texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_texture);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering from mixing in the opposite edge at the picture's border.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old_texture));
}

// The GL context must still be current here, as the objects are deleted through it.
GlScreen::~GlScreen() {
  RenderDirect();
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteProgram(program_);
}

// The surface must hold four bytes per pixel in R, G, B, A order, since it is uploaded without
// conversion.
void GlScreen::DrawPicture(SDL_Surface* picture, ScreenRect place, int drawable_width,
                           int drawable_height) {
  SavedState saved;
  ClearDrawable(drawable_width, drawable_height);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The pitch is in bytes but GL wants pixels; a pitch of 2560 gives 640. This also skips any
  // padding at the row ends.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, picture->pitch / 4);
  // The storage is specified anew on each call, so the picture's size may change between calls.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->w, picture->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture->pixels);
  // The strip fills the viewport, so the viewport alone positions and scales the picture.
  glViewport(place.x, place.y, place.width, place.height);
  glBindVertexArray(vertex_array_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlScreen::RenderDirect() {
  if (framebuffer_ == 0) return;
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  // Drawing moves back to the window only if our framebuffer was the target; another one stays
  // bound.
  if (static_cast<GLuint>(bound) == framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_buffer_);
  glDeleteRenderbuffers(1, &depth_buffer_);
  // Zero ids mark offscreen mode as off, which makes a second call do nothing.
  framebuffer_ = color_buffer_ = depth_buffer_ = 0;
}

// On success our framebuffer stays bound, so the drawing that follows lands offscreen. Calling it
// again reuses the objects with new storage, which discards the earlier frame.
void GlScreen::RenderOffscreen(int width, int height, bool keep_frame) {
  if (framebuffer_ == 0) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_buffer_);
    glGenRenderbuffers(1, &depth_buffer_);
  }
  offscreen_width_ = width;
  offscreen_height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, color_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depth_buffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Frees the partial objects and returns drawing to the window before the error leaves.
    RenderDirect();
    throw std::runtime_error("window: cannot make an offscreen frame for scaling");
  }
  if (keep_frame) {
    {
      // Turns off the scissor test, which would crop the copy. Only colour is copied, unscaled,
      // from the window's lower left corner; depth is not carried over.
      SavedState saved;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
}

void GlScreen::ShowScaledFrame(ScreenRect place, int drawable_width, int drawable_height) {
  if (framebuffer_ == 0) return;
  {
    // The inner block ends before the last bind, because restoring the saved bindings afterwards
    // could undo it.
    SavedState saved;
    ClearDrawable(drawable_width, drawable_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, offscreen_width_, offscreen_height_, place.x, place.y,
                      place.x + place.width, place.y + place.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  }
  // The device keeps drawing offscreen.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace platform
