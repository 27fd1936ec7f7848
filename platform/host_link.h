// What the emulated PC needs from whoever runs it: a clock, a way to wait, the time of day.
// The desktop host answers in real time, the headless host in virtual time.
#pragma once
#include "platform/clock.h"

namespace pc {

class HostLink {
 public:
  virtual ~HostLink() = default;

  // The magazine's clock (what the VGA's retrace and the timer are measured against).
  virtual Nanos now() = 0;

  // Blocks the magazine until now() >= t. The headless host lets virtual time pass
  // (delivering timer interrupts on the way); the desktop host sleeps.
  virtual void waitUntil(Nanos t) = 0;

  // The magazine reads an empty keyboard and must wait: block until a key may have arrived.
  virtual void waitForKey() = 0;

  // A key went into the keyboard buffer (Machine::pressKey): wake a magazine waiting for one.
  virtual void keyArrived() {}

  // The magazine checked the keyboard without waiting; `empty` tells what it found.
  virtual void keyboardChecked(bool empty) { (void)empty; }

  // The magazine took a key from the keyboard: what it shows now is the screen it answers.
  virtual void keyTaken() {}

  virtual TimeOfDay timeOfDay() = 0;

  // The clock the timer's interrupts are delivered on. The desktop host runs them on the
  // audio device's clock, so that music neither drifts nor stutters; elsewhere it is now().
  virtual Nanos timerNow() { return now(); }
};

// Thrown out of the magazine when the host switches the machine off (window closed,
// or a headless run has used its script). `runCloseHandler` asks for the program's
// close handler to run once the stack is unwound.
struct MachineHalt {
  bool runCloseHandler = false;
};

// Thrown out of the magazine by DOS's terminate service.
struct ProgramExit {
  int code = 0;
};

}  // namespace pc
