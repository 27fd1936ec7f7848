#pragma once
#include <filesystem>

#include "host/common/renderer.h"

namespace host {

// Writes the frame as an 8-bit RGB PNG; false (with nothing half-written left) on failure.
bool writePng(const Frame& frame, const std::filesystem::path& path);

}  // namespace host
