// The interface designs and the one in use.
#pragma once
#include <cstdint>

#include "app/shell/settings.h"

constexpr int16_t MENU_ENTRIES = 10;
constexpr int16_t QUIT_ENTRY = 9;

struct MenuItem {
  const char* label;
  int16_t x;
  int16_t y;
};

// Until the designs are drawn, a design is its number and its menu labels.
struct InterfaceDesign {
  int16_t number;
  const MenuItem* menuItems;
};

extern const InterfaceDesign designs[INTERFACE_COUNT];
extern const InterfaceDesign* currentDesign;
