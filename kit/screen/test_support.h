// Helpers shared by the kit's screen tests: cell attributes as text.
#pragma once

#include "kit/screen/screen.h"

#include <cstdio>
#include <string>

namespace kit_test {

// The attributes of `count` cells from (row, col), two hex digits per cell.
inline std::string attrs(int row, int col, int count) {
    std::string text;
    char hex[3];
    for (int i = 0; i < count; ++i) {
        snprintf(hex, sizeof hex, "%02X", kit::cell_at(row, col + i).attr);
        text += hex;
    }
    return text;
}

} // namespace kit_test
