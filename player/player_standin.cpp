/*
 * Meets the player interface without playing: loading and starting report failure, stopping
 * success.
 */
#include "player/player.h"
void playerInit(uint16_t) {}
void playerSetRate(uint16_t) {}
uint16_t playerLoadModule(const char*) { return 1; }
bool playerStart() { return false; }
bool playerStop() { return true; }
