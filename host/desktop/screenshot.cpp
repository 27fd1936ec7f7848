/*
 * Saves a frame, and the seen one if it has a width, under the lowest number whose two names are
 * both free.
 */
#include "host/desktop/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "host/common/png_writer.h"

namespace desktop {

namespace {

// A name taken in any way (a link to nowhere too) is another's.
bool taken(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

bool save(const host::Frame& frame, const std::string& name) {
  files::Outcome saved = host::writePng(frame, name);
  if (saved.ok()) return true;
  // With ec, an unreadable current folder gives an empty path, not an exception, and the message
  // shows the bare name.
  std::error_code ec;
  std::cerr << "zephy: could not save the screenshot " << (std::filesystem::current_path(ec) / name).string() << ": "
            << saved.reason << std::endl;
  return false;
}

}  // namespace

std::string saveScreenshot(const host::Frame& frame, const host::Frame& seen) {
  for (int n = 1; n < 1000; ++n) {
    char name[16], seenName[24];
    std::snprintf(name, sizeof name, "zephy%03d.png", n);
    std::snprintf(seenName, sizeof seenName, "zephy%03d-seen.png", n);
    // The pair shares one number: a lone zephy001-seen.png makes the search go on to 002.
    if (taken(name) || taken(seenName)) continue;
    if (!save(frame, name)) return {};
    // The first picture is already on disk, so its name is still returned.
    if (seen.width > 0 && !save(seen, seenName)) return name;
    std::cout << "zephy: screenshot " << name << (seen.width > 0 ? std::string(" and ") + seenName : "") << std::endl;
    return name;
  }
  std::cerr << "zephy: no screenshot saved: zephy001.png to zephy999.png are all taken" << std::endl;
  return {};
}

}  // namespace desktop
