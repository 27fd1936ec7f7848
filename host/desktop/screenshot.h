// Ctrl+F5, as the DOS emulators have it: the monitor's picture as the PC drew it, before the
// window's scaling, saved as the next free zephyNNN.png in the current folder.
#pragma once
#include "host/common/renderer.h"

namespace desktop {

// The magazine goes on whatever happens here; a screenshot that could not be saved is said
// on standard error, as a saved one is said on standard output.
void saveScreenshot(const host::Frame& frame);

}  // namespace desktop
