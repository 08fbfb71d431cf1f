// The settings program: edits the pondix.cfg the game reads (beside the programs, or the user's own
// when installed).
#include <FL/Fl.H>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "config/command_line.h"
#include "config/frm_config.h"
#include "config/x_window_id.h"
#include "platform/dialogs/end_signals.h"
#include "platform/dialogs/fltk_dialogs.h"
#include "settings/places.h"

namespace {

int DesktopHeight() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer without a display; anything else given is a mistake.
  if (const auto status =
          config::ReadCommandLine(argc, argv, PONDIX_VERSION, std::cout, std::cerr)) {
    return *status;
  }

  // SIGINT and SIGTERM close the windows as their close buttons do; nothing is saved.
  platform::EndSignals end_signals;
  platform::CloseFltkWindowsOnEndSignal(end_signals);

  const settings::Places places = settings::PlacesOfThisProgram();
  std::error_code ignored;
  std::filesystem::current_path(places.data_directory, ignored);

  platform::FltkDialogs dialogs;
  frmConfig form(config::ConfigEnvironment{dialogs, places.data_directory, places.settings_file,
                                           DesktopHeight});
  if (!form.Load()) return 1;
  form.ShowCentred();
  dialogs.SetReturnWindow(config::XWindowId(form));
  Fl::run();
  return form.Failed() ? 1 : 0;
}
