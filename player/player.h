// The MOD player as the rest of the program sees it: five operations, nothing else.
#pragma once
#include <cstdint>

constexpr uint16_t AUTO_DEVICE = 255;

void playerInit(uint16_t device);
void playerSetRate(uint16_t rate);
uint16_t playerLoadModule(const char* fileName);
bool playerStart();
bool playerStop();
