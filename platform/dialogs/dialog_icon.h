#pragma once

#include <FL/Fl_Widget.H>

#include "platform/dialogs.h"

namespace platform {

// The picture beside a message: a blue "i", a yellow "!" or a red stop sign with a cross.
class DialogIcon : public Fl_Widget {
 public:
  DialogIcon(int x, int y, int size, MessageIcon icon);

  MessageIcon Icon() const { return icon_; }

 protected:
  void draw() override;

 private:
  MessageIcon icon_;
};

}  // namespace platform
