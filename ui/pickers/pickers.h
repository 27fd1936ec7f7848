// The help page and the three pickers that every screen reaches with F1 to F4.
#pragma once
#include <cstdint>

#include "ui/designs/picker_rows.h"

void showHelp();
void chooseFont();
void chooseSong();
void chooseInterface();
