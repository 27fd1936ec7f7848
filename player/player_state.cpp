/*
 * Holds the single player object and restores its starting values by assigning a new one.
 */
#include "player/player_state.h"

Player player{};

void resetPlayer() { player = Player{}; }
