#include <iostream>

#include "files/output_file.h"
#include "tools/mod/zephy_mod.h"

// A load result that reached no one (standard output on a full disk) is no result.
int main(int argc, char** argv) {
  int status = zephymod::run(argc, argv, std::cout, std::cerr);
  if (files::Outcome o = files::finishStandardOutput(); !o.ok()) {
    std::cerr << "zephy-mod: standard output: " << o.reason << "\n";
    return o.status;
  }
  return status;
}
