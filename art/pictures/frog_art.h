#pragma once

#include "canvas.h"

namespace art {

// The game's frog, front view, in a flat cartoon style.
// A face `width` pixels across with its head centred on (cx, cy); the eyes rise above it by
// about half the width. `fine` adds nostrils and eye highlights (for larger sizes).
void DrawFrogFace(Canvas& canvas, float cx, float cy, float width, bool fine);
// The whole frog sitting, about `width` pixels across, its face centred on (cx, cy).
void DrawSittingFrog(Canvas& canvas, float cx, float cy, float width);

}  // namespace art
