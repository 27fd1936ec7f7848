// What zephy-pack has to say about its input: refusals (a PackError, thrown where the fault
// is found) and warnings, each naming the file and, where there is one, the line. They are
// the art readers' own, so that a refusal from a reader passes through unchanged.
#pragma once
#include "tools/textart/diagnostics.h"

namespace pack {

using PackError = textart::SourceError;
using Diagnostics = textart::Diagnostics;
using textart::located;

}  // namespace pack
