// The emulated PC as every host sets it up to run the magazine (or, in zephy-mod, its
// player): the machine built from its configuration on the host's link, attached as the
// machine the program's DOS, BIOS and port calls reach, with DOS's standard output and
// error where the host wants them; and the program's end turned into what the host must
// know.
#pragma once
#include <ostream>

#include "platform/machine.h"

namespace host {

class MagazinePc {
 public:
  MagazinePc(const pc::MachineConfig& config, pc::HostLink& link, std::ostream* output = nullptr,
             std::ostream* error = nullptr);
  ~MagazinePc();
  MagazinePc(const MagazinePc&) = delete;
  MagazinePc& operator=(const MagazinePc&) = delete;

  pc::Machine machine;
};

struct ProgramEnd {
  int code = 0;              // what the program gave DOS's terminate
  bool switchedOff = false;  // the host switched the machine off first
};

// Runs `program` on the attached machine to its end. A machine switched off by a host that
// asked for the close handler (a closed window, a page left) runs it, as DOS would run the
// program's own exit code: the reader's changed choices are kept. Anything else the host
// throws out of the program passes through.
ProgramEnd runProgram(pc::Machine& machine, void (*program)());

}  // namespace host
