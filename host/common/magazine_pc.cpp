/*
 * Keeps the emulated machine attached for the lifetime of its owner, and turns the exceptions that
 * end a program into a ProgramEnd.
 */
#include "host/common/magazine_pc.h"

namespace host {

MagazinePc::MagazinePc(const pc::MachineConfig& config, pc::HostLink& link, std::ostream* output,
                       std::ostream* error)
    : machine(config, link) {
  pc::attach(&machine);
  machine.files.setStandardStreams(output, error);
}

MagazinePc::~MagazinePc() { pc::attach(nullptr); }

ProgramEnd runProgram(pc::Machine& machine, void (*program)()) {
  try {
    program();
  } catch (const pc::ProgramExit& e) {
    return {e.code, false};
  } catch (const pc::MachineHalt& halt) {
    // By now the program's own stack has been unwound.
    if (halt.runCloseHandler) machine.runCloseHandler();
    return {0, true};
  }
  return {};
}

}  // namespace host
