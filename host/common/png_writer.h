#pragma once
#include <filesystem>

#include "files/output_file.h"
#include "host/common/renderer.h"

namespace host {

// Writes the frame as an 8-bit RGB PNG, by the rules of files::OutputFile: a failure says why
// and leaves what was there before.
files::Outcome writePng(const Frame& frame, const std::filesystem::path& path);

}  // namespace host
