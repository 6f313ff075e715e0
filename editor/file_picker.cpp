// The file picker of the source and output choices: the same window, colours
// and pattern for both.
#include "editor/editor.h"
#include "kit/screen/screen.h"

std::string pick_any_file() {
    constexpr uint8_t attr = 0x1F, bar_attr = 0x70; // bright white on blue; black on grey
    kit::picker_def picker{
        3, 9, 20, 66, kit::border_single, attr, bar_attr, "*.*", [] { kit::shadow_window(); }};
    return kit::pick_file(picker);
}
