// The three pickers: the browsing screens reach them with F2 to F4 (shared_keys.h), the
// first run goes through all three. Each answers F1 and F10 as every screen does
// (help_page.h) and calls nothing above it.
#pragma once
#include <cstdint>

#include "ui/designs/picker_rows.h"

void chooseFont();
void chooseSong();
void chooseInterface();
