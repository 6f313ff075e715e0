// vortaboard: the simulated target board (see board.h).
#include "tools/board/board.h"

int main(int argc, char** argv) {
    if (!board::parse_options(argc, argv)) return 125;
    if (board::state.options.boards > 1) return board::run_boards(argv[0]);
    return board::run_board();
}
