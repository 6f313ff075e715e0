// Small helpers on the streams of the editor's files.
#pragma once

#include "kit/kit.h"

#include <cstdio>
#include <sys/stat.h>

// Closes a stream the kit opened, so that the kit's list of open streams
// (closed all at once by the fatal exit) never holds a closed one.
inline int close_stream(FILE* stream) {
    return kit::dos_fclose(stream);
}

// Whether two streams are open on the same file, whatever names led to it.
inline bool same_file(FILE* a, FILE* b) {
    struct stat sa, sb;
    return fstat(fileno(a), &sa) == 0 && fstat(fileno(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
