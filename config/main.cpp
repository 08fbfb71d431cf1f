// The settings program: edits pondix.cfg in its own directory.
#include <FL/Fl.H>

#include <filesystem>
#include <system_error>

#include "config/frm_config.h"
#include "config/x_window_id.h"
#include "platform/dialogs/end_signals.h"
#include "platform/dialogs/fltk_dialogs.h"

namespace {

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

int DesktopHeight() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return h;
}

}  // namespace

int main() {
  // SIGINT and SIGTERM close the windows as their close buttons do; nothing is saved.
  platform::EndSignals end_signals;
  platform::CloseFltkWindowsOnEndSignal(end_signals);

  const std::filesystem::path program_dir = ProgramDirectory();
  std::error_code ignored;
  std::filesystem::current_path(program_dir, ignored);

  platform::FltkDialogs dialogs;
  frmConfig form(config::ConfigEnvironment{dialogs, program_dir, DesktopHeight});
  if (!form.Load()) return 1;
  form.ShowCentred();
  dialogs.SetReturnWindow(config::XWindowId(form));
  Fl::run();
  return form.Failed() ? 1 : 0;
}
