/*
 * Calls BIOS interrupt 16h: service 0 waits, service 1 reports through the zero flag.
 */
#include "video/keyboard.h"

#include "platform/pc.h"

int16_t readKey() {
  pc::Regs r;
  r.ax = 0x0000;
  pc::int86(0x16, r);
  return r.ah();
}

int16_t keyPending() {
  pc::Regs r;
  r.ax = 0x0100;
  pc::int86(0x16, r);
  return r.zeroFlag ? 0 : 1;
}
