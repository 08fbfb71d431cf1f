#pragma once

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace platform {

// Opens pages in a new tab of the browser. The game names its own files (the About page) by their
// file:// address in the data folder; those are the page's files of the same name, opened by their
// address relative to the page.
class WebLauncher : public Launcher {
 public:
  explicit WebLauncher(std::filesystem::path data_directory)
      : data_directory_(std::move(data_directory)) {}

  // When the browser blocks the new tab, the page offers a link to it instead.
  void OpenWebPage(const std::string& address) override;

  // The address the page opens for `address`.
  std::string PageAddress(const std::string& address) const;

 private:
  std::filesystem::path data_directory_;
};

}  // namespace platform
