#include "platform/web/web_launcher.h"

#include <emscripten.h>

#include "platform/file_address.h"

namespace platform {
namespace {

// JavaScript of the page: not C++ to format.
// clang-format off
EM_JS(void, OpenTab, (const char* address), { pondixPage.openTab(UTF8ToString(address)); });
// clang-format on

}  // namespace

std::string WebLauncher::PageAddress(const std::string& address) const {
  const std::string folder = FileAddress(data_directory_) + "/";
  if (address.compare(0, folder.size(), folder) == 0) return address.substr(folder.size());
  return address;
}

void WebLauncher::OpenWebPage(const std::string& address) {
  OpenTab(PageAddress(address).c_str());
}

}  // namespace platform
