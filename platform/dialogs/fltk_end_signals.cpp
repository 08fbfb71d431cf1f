// The FLTK side of the end signals: shown windows close when one arrives.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/dialogs/end_signals.h"

namespace platform {
namespace {

void HideAllWindows(void* signals) {
  if (!static_cast<EndSignals*>(signals)->Requested()) return;
  while (Fl_Window* window = Fl::first_window()) window->hide();
}

void HideAllWindowsOnSignal(int, void* signals) {
  HideAllWindows(signals);
}

}  // namespace

void CloseFltkWindowsOnEndSignal(EndSignals& signals) {
  // Once only, however often asked.
  Fl::remove_fd(signals.Descriptor());
  Fl::remove_check(HideAllWindows, &signals);
  // The descriptor wakes a waiting event loop when a signal arrives; the check closes also the
  // windows shown after it (a second message box), each time the loop is about to wait.
  Fl::add_fd(signals.Descriptor(), HideAllWindowsOnSignal, &signals);
  Fl::add_check(HideAllWindows, &signals);
}

}  // namespace platform
