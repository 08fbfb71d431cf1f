#pragma once

#include <vector>

#include "bmp.h"
#include "text.h"

// The pictures of the game and the settings program, each drawn in code.
namespace art {

constexpr int kCausticFrames = 16;
std::vector<Image> CausticFrames();  // the looping light net on the river, in order
Image Clouds();                      // tiling clouds on a blue sky
Image Credits(FontBook& fonts);
Image LoadingScreen(FontBook& fonts);
Image LoadBar();               // the full progress bar, uncovered from the left
ImageRgba FrogIcon(int size);  // the icon, drawn for a square of `size` pixels

}  // namespace art
