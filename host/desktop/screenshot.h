// Ctrl+F5, as the DOS emulators have it: the monitor's picture as the PC drew it (720x400 in
// text mode, 320x200 in mode 13h) saved as the next free zephyNNN.png in the current folder,
// and beside it zephyNNN-seen.png, the 4:3 picture as the window shows it, at the window's size.
#pragma once
#include <string>

#include "host/common/renderer.h"

namespace desktop {

// The magazine goes on whatever happens here; a screenshot that could not be saved is said
// on standard error, as a saved one is said on standard output. The name of the picture
// saved, or empty.
std::string saveScreenshot(const host::Frame& frame, const host::Frame& seen);

}  // namespace desktop
