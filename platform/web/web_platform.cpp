#include "platform/web/web_platform.h"

namespace platform {

WebPlatform::WebPlatform(const std::filesystem::path& data_directory,
                         const std::filesystem::path& settings_file,
                         const DeviceFactoryMaker& make_devices)
    : keyboard_(page_keys_, pads_),
      devices_(make_devices(window_)),
      launcher_(data_directory),
      // No mesh reader program: the browser's scene layer reads the meshes packed beside the art.
      services_{clock_,    keyboard_, sound_, dialogs_,       window_,       *devices_,
                launcher_, random_,   pads_,  data_directory, settings_file, {}} {}

}  // namespace platform
