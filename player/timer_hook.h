// Taking over INT 8 and timer channel 0 for the player, and giving them back.
#pragma once

// Installs timerInterrupt on INT 8 at the rate of timerDivisor, with every IRQ masked
// while the vector and the timer change.
void installTimer();
// Puts the timer, the speaker port, channel 2 and the vector back as the BIOS had them.
// Does nothing before playerInit or when the handler is not installed; halts the sequencer.
void removeTimer();

// The handler installTimer puts on INT 8.
void timerInterrupt();
