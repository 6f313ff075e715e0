/*
 * Runs bioscfg on the process's own arguments and standard streams.
 */
#include "cli/bioscfg.h"

#include <iostream>

int main(int argc, char** argv) {
    return run_bioscfg(argc, argv, std::cin, std::cout, std::cerr);
}
