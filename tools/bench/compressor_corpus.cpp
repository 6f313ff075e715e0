// compressor_corpus OUT [MEGABYTES [KIND]]: writes a synthetic mixed corpus
// for the compressor benchmark (default 11 MB): English-like text, source-like
// text, tables of little-endian records, 8-bit images, instruction-like
// binary, padding and random bytes, in chunks of a few kilobytes by turns.
// With KIND (one of the names in kinds) every chunk is of that kind, for
// seeing where the time goes. The bytes depend only on the arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t state = 12345;
uint32_t rnd() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

using chunk = std::vector<uint8_t>;

void add(chunk& c, const std::string& s) {
    c.insert(c.end(), s.begin(), s.end());
}

const char* const kWords[] = {
    "the",    "of",     "and",    "to",     "in",     "is",       "that",    "for",
    "module", "image",  "setup",  "board",  "serial", "firmware", "window",  "value",
    "memory", "device", "option", "select", "enable", "disable",  "default", "port",
    "while",  "return", "screen", "buffer", "length", "address",  "table",   "entry"};
constexpr int kWordCount = sizeof kWords / sizeof *kWords;

// Frequent words far more often than rare ones, as in prose.
const char* word() {
    uint32_t r = rnd();
    return kWords[(r % kWordCount) * ((r >> 16) % kWordCount) / kWordCount];
}

chunk prose(size_t n) {
    chunk c;
    while (c.size() < n) {
        add(c, word());
        add(c, rnd() % 12 == 0 ? ".\n" : " ");
    }
    return c;
}

chunk source(size_t n) {
    chunk c;
    while (c.size() < n) {
        add(c, std::string(4 * (rnd() % 4), ' '));
        add(c, rnd() % 3 ? "if (" : "int ");
        add(c, word());
        add(c, "_");
        add(c, word());
        add(c, " == " + std::to_string(rnd() % 4096) + ") {\n");
    }
    return c;
}

chunk records(size_t n) {
    chunk c;
    uint32_t base = rnd();
    for (uint32_t i = 0; c.size() < n; i++) {
        uint32_t v[4] = {base + 16 * i, rnd() % 256, 0, i};
        for (uint32_t x : v)
            for (int b = 0; b < 4; b++)
                c.push_back(static_cast<uint8_t>(x >> (8 * b)));
    }
    return c;
}

chunk picture(size_t n) {
    chunk c;
    int w = 64 + static_cast<int>(rnd() % 256);
    int cx = static_cast<int>(rnd() % w), shade = static_cast<int>(rnd() % 200);
    for (int i = 0; c.size() < n; i++) {
        int x = i % w, y = i / w;
        int dx = x - cx, dy = y - 40;
        c.push_back(static_cast<uint8_t>(dx * dx + dy * dy < 900 ? shade : (x / 8 + y / 8) & 0x1F));
    }
    return c;
}

chunk code(size_t n) {
    static const uint8_t ops[] = {0x55, 0x89, 0xE5, 0x8B, 0x45, 0x08, 0x50, 0xE8,
                                  0xC3, 0x83, 0xEC, 0x5D, 0x31, 0xC0, 0x74, 0x75};
    chunk c;
    while (c.size() < n) {
        c.push_back(ops[rnd() % 16]);
        if (rnd() % 3 == 0) c.push_back(static_cast<uint8_t>(rnd() % 64));
    }
    return c;
}

chunk padding(size_t n) {
    return chunk(n, rnd() % 2 ? 0x00 : 0xFF);
}

chunk noise(size_t n) {
    chunk c(n);
    for (auto& b : c)
        b = static_cast<uint8_t>(rnd());
    return c;
}

struct kind {
    const char* name;
    chunk (*make)(size_t);
};
// The mix draws from this table; prose twice, as the commonest kind.
const kind kinds[] = {{"prose", prose},     {"prose", prose},     {"source", source},
                      {"records", records}, {"picture", picture}, {"code", code},
                      {"padding", padding}, {"noise", noise}};
constexpr int kind_count = sizeof kinds / sizeof *kinds;

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: compressor_corpus OUT [MEGABYTES [KIND]]\n");
        return 2;
    }
    size_t total = (argc > 2 ? strtoul(argv[2], nullptr, 10) : 11) << 20;
    int only = -1;
    if (argc > 3) {
        for (int k = 0; k < kind_count; k++)
            if (strcmp(argv[3], kinds[k].name) == 0) only = k;
        if (only < 0) {
            fprintf(stderr, "compressor_corpus: unknown kind %s\n", argv[3]);
            return 2;
        }
    }
    FILE* out = fopen(argv[1], "wb");
    if (!out) {
        perror(argv[1]);
        return 2;
    }
    for (size_t written = 0; written < total;) {
        size_t n = 1024 + rnd() % 16384;
        if (n > total - written) n = total - written;
        int k = only >= 0 ? only : static_cast<int>(rnd() % kind_count);
        chunk c = kinds[k].make(n);
        fwrite(c.data(), 1, n, out);
        written += n;
    }
    return fclose(out) == 0 ? 0 : 1;
}
