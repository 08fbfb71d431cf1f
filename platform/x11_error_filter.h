#pragma once

namespace platform {

// Makes X errors of the kind "BadWindow" harmless when the window named belongs to another
// client: a window manager destroys its frame around the game window whenever it likes (leaving
// full screen, hiding, closing), and SDL's queries of that frame then fail. Such an error says
// only that the query had no answer. Every other error goes on to the handler that was in place
// (SDL's, which gives the display its mode back and ends the program).
//
// Installs the handler for the whole process (Xlib has only one); calling it again after another
// library put its own handler in place puts this one back in front of that library's handler.
void IgnoreForeignWindowErrors();

}  // namespace platform
