// biosedit [source-image]: the firmware image editor on the terminal.
#include "editor/editor.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    kit::start_terminal();
    run_editor(argc, argv);
}
