#include <iostream>

#include "tools/mod/zephy_mod.h"

int main(int argc, char** argv) { return zephymod::run(argc, argv, std::cout, std::cerr); }
