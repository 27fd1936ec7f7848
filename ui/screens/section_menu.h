// The section menu: the home screen.
#pragma once
#include "content/index/content_index.h"

// Shows PAGE_WORK and lets the reader choose: the chosen section, its list window already
// put up, or nullptr for Quit.
SectionTable* runSectionMenu();
