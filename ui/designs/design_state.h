// The storage behind currentDesign, for the menu pages that change it. No other file
// includes this.
#pragma once
#include "ui/designs/designs.h"

extern const InterfaceDesign* activeDesign;
