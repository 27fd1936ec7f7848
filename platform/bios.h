// The BIOS's services, as the machine's int86 dispatches to them.
#pragma once
#include "platform/pc.h"

namespace pc {

class Machine;

// int 10h: modes, cursor, pages, palette registers.
void biosVideoService(Machine& m, Regs& regs);
// int 16h: read and check keystrokes.
void biosKeyboardService(Machine& m, Regs& regs);

}  // namespace pc
