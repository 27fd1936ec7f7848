// The screen font that `html` writes beside the pages: font 0 (assets/fonts), made a
// TrueType font by fontbuild and, where woff2_compress is installed, WOFF2, when the tool is
// built (tools/pack/CMakeLists.txt), and carried inside zephy-pack, which so needs no file
// beside it.
#pragma once
#include "tools/pack/web_edition.h"

namespace pack {

extern const WebFont EDITION_FONT;

}  // namespace pack
