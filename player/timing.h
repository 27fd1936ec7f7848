// The timing values that follow from the output rate.
#pragma once

// samplesPerTick, tickCountdown, timerDivisor and periodStepConstant from sampleRate.
// Run by playerSetRate and at the end of every successful load.
void recomputeTiming();
