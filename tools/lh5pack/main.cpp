// lh5pack IN OUT: writes the module data of file IN (4-byte size, -lh5-
// stream, zero byte) to file OUT, as the module builder does behind its header.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "modules/compressor.h"
#include "modules/state.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: lh5pack IN OUT\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        fprintf(stderr, "lh5pack: cannot open %s: %s\n", argv[1], strerror(errno));
        return 2;
    }
    // The size field is taken from the file's length, so IN must be a file.
    if (fseek(in, 0, SEEK_END) != 0 || ftell(in) < 0) {
        fprintf(stderr, "lh5pack: %s is not a seekable file\n", argv[1]);
        fclose(in);
        return 2;
    }
    FILE* out = fopen(argv[2], "wb");
    if (!out) {
        fprintf(stderr, "lh5pack: cannot create %s: %s\n", argv[2], strerror(errno));
        fclose(in);
        return 2;
    }
    if (CompressModuleData(in, false, out) != 0) { // the compressor's own line and status
        fputs(modules::state.stop.line.c_str(), stderr);
        return modules::state.stop.status;
    }
    fclose(in);
    if (fclose(out) != 0) {
        fprintf(stderr, "lh5pack: cannot write %s: %s\n", argv[2], strerror(errno));
        return 2;
    }
    return 0;
}
