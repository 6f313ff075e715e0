#include "cli/bioscfg.h"
#include "kit/files/files.h"

#include <iostream>

int main(int argc, char** argv) {
    kit::binary_standard_streams();
    return run_bioscfg(argc, argv, std::cin, std::cout, std::cerr);
}
