// Giving a module's memory back: what playerStop does, and what a failed load does with
// the blocks it took so far.
#pragma once

// Removes the timer interrupt if it is installed, forgets the module and frees every
// sample block, then every pattern block. A block the system refuses to free stops it
// there with false; the later blocks stay allocated and in the tables.
bool unloadModule();
