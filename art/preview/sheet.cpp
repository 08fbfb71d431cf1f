/*
 * Composes the contact sheet in one RGB byte buffer. Paste overwrites pixels and Label blends text
 * over what is already there, so a tile must be pasted before it is captioned; both drop pixels
 * that fall outside the sheet. SavePng writes the buffer as a temporary PPM and has ImageMagick
 * turn that into the PNG.
 */
#include "sheet.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <stdexcept>

// Passed to the child process so that convert inherits this program's environment.
extern char** environ;

namespace preview {

void Sheet::Paste(const std::vector<std::uint8_t>& rgba, int w, int h, int x, int y) {
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      // Four bytes per source pixel, three per sheet pixel: alpha is dropped, not blended.
      const std::uint8_t* from = &rgba[(std::size_t(row) * w + col) * 4];
      std::uint8_t* to = &rgb[(std::size_t(ty) * width + tx) * 3];
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
}

void Sheet::Label(const std::string& text, int x, int y, int point_size) {
  // The first label starts SDL_ttf; later ones find it running.
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
  const char* font_file = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
  std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(TTF_OpenFont(font_file, point_size),
                                                      TTF_CloseFont);
  if (!font) throw std::runtime_error(std::string("cannot open ") + font_file);
  // Two passes: black, shifted one pixel right and down, then white at the exact place. The order
  // matters, as the white must cover its own shadow to stay readable on light tiles.
  for (const auto& [dx, colour] :
       {std::pair{1, SDL_Color{0, 0, 0, 255}}, std::pair{0, SDL_Color{255, 255, 255, 255}}}) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> text_surface(
        TTF_RenderUTF8_Blended(font.get(), text.c_str(), colour), SDL_FreeSurface);
    if (!text_surface) throw std::runtime_error(TTF_GetError());
    // Converted so that, on a little-endian machine, the bytes lie in the order R, G, B, A and
    // p[3] below is the coverage of the glyph.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_ConvertSurfaceFormat(text_surface.get(), SDL_PIXELFORMAT_ABGR8888, 0), SDL_FreeSurface);
    for (int row = 0; row < s->h; ++row)
      for (int col = 0; col < s->w; ++col) {
        // Steps by pitch because SDL may pad a surface's rows beyond w * 4 bytes.
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch + col * 4;
        const int tx = x + col + dx, ty = y + row + dx;
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
        std::uint8_t* to = &rgb[(std::size_t(ty) * width + tx) * 3];
        // Plain alpha blending: white at alpha 128 over a background of 40 gives (255 * 128 + 40 *
        // 127) / 255 = 147.
        for (int c = 0; c < 3; ++c)
          to[c] = std::uint8_t((p[c] * p[3] + to[c] * (255 - p[3])) / 255);
      }
  }
}

void Sheet::SavePng(const std::filesystem::path& file) const {
  const std::filesystem::path ppm = file.string() + ".ppm";
  {
    // The enclosing block closes the stream, so its buffer is flushed before convert opens the
    // file.
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    if (!out) throw std::runtime_error("cannot write " + ppm.string());
  }
  // The png: prefix fixes the output format whatever the file's extension. The strings are named
  // variables because argv needs writable pointers that outlive the call.
  std::string from = ppm.string(), to = "png:" + file.string();
  char name[] = "convert";
  char* argv[] = {name, from.data(), to.data(), nullptr};
  pid_t pid = 0;
  // Searches PATH and returns an error number directly, so zero means the child was started, not
  // that it succeeded.
  if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv, environ) != 0)
    throw std::runtime_error("cannot start ImageMagick's convert");
  int status = 0;
  // The wait comes before the removal because convert is still reading the PPM. Removing it before
  // the status check cleans up after a failed conversion too.
  waitpid(pid, &status, 0);
  std::filesystem::remove(ppm);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("convert failed to write " + file.string());
}

}  // namespace preview
