#pragma once

namespace platform {

// SIGINT and SIGTERM as a request to end the program, read from a descriptor rather than acted on
// where they strike: the event pumps and the modal dialog loops check it and end the program the
// way a close request from the window system does.
//
// A small handler (installed with SA_RESTART) only writes a byte into a pipe; no signal is ever
// blocked, so every thread keeps the ordinary signal mask, and so does every program started
// from here, by our code or by a library (SDL's dbus-launch, say), with whatever call it uses:
// an exec resets the handler to the default action. A signal the program was started with
// ignored (a background job's SIGINT) stays ignored. One EndSignals at a time; after it is gone a
// late signal is dropped rather than ending the program by its default action.
class EndSignals {
 public:
  // Throws std::system_error when the signals cannot be caught or the pipe cannot be made, and
  // std::logic_error when another EndSignals exists.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Becomes readable when one of the signals arrives.
  int Descriptor() const { return descriptor_; }

  // Whether one of the signals has arrived; once true it stays true. Never blocks.
  bool Requested();

 private:
  int descriptor_ = -1;  // the pipe's read end
  int write_end_ = -1;
  bool requested_ = false;
};

// From now on an arriving signal hides every shown FLTK window, as their close buttons do: a
// modal dialog's loop ends as if it had been cancelled, and Fl::run() returns. So is every window
// shown after the signal. Asking again changes nothing. Defined with the FLTK dialogs
// (pondix_dialogs); the signals themselves need no window library.
void CloseFltkWindowsOnEndSignal(EndSignals& signals);

}  // namespace platform
