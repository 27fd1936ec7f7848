#include "host/desktop/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "host/common/png_writer.h"

namespace desktop {

void saveScreenshot(const host::Frame& frame) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "zephy%03d.png", n);
    // A name taken in any way (a link to nowhere too) is another's.
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
    if (files::Outcome saved = host::writePng(frame, name); saved.ok()) {
      std::cout << "zephy: screenshot " << name << std::endl;
    } else {
      std::cerr << "zephy: could not save the screenshot " << (std::filesystem::current_path(ec) / name).string()
                << ": " << saved.reason << std::endl;
    }
    return;
  }
  std::cerr << "zephy: no screenshot saved: zephy001.png to zephy999.png are all taken" << std::endl;
}

}  // namespace desktop
