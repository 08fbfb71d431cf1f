#pragma once

namespace platform {

// SIGINT and SIGTERM as a request to end the program, read from a descriptor rather than handled
// asynchronously: the event pumps and the modal dialog loops check it and end the program the
// way a close request from the window system does.
//
// Make it first thing in main(), before any thread exists: it blocks the two signals in the
// calling thread, every thread started later inherits the block, and so the signals wait in the
// descriptor instead of ending the process wherever it happens to be. The block stays for the
// rest of the process (lifting it at the end would let a late signal end the program by its
// default action after all); programs started from here must lift it for themselves.
class EndSignals {
 public:
  // Throws std::system_error when the signals cannot be blocked or read.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Becomes readable when one of the signals arrives.
  int Descriptor() const { return descriptor_; }

  // Whether one of the signals has arrived; once true it stays true. Never blocks.
  bool Requested();

 private:
  int descriptor_ = -1;
  bool requested_ = false;
};

// From now on an arriving signal hides every shown FLTK window, as their close buttons do: a
// modal dialog's loop ends as if it had been cancelled, and Fl::run() returns.
void CloseFltkWindowsOnEndSignal(EndSignals& signals);

}  // namespace platform
