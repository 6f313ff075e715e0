// Closing a stream the kit opened, so that the kit's list of open streams
// (closed all at once by the fatal exit) never holds a closed one.
#pragma once

#include "kit/kit.h"

#include <cstdio>

inline int close_stream(FILE* stream) {
    return kit::dos_fclose(stream);
}
