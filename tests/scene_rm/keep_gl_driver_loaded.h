#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Mesa's software driver leaks a few bytes per context and is unloaded when the display closes,
// so LeakSanitizer can no longer name the module and its suppression does not apply. Call this
// while a GL context exists: it keeps the loaded driver modules in memory until the process ends.
inline void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name != nullptr && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
