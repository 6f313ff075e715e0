// What a run came to, said in one line on standard error at its end:
// "flashed NEW.ROM: 4096 packets in 1:34" or "not flashed: REASON". The
// console stream on standard output stays as the run printed it.
#pragma once

#include <cstdint>
#include <string>

// Keeps the reason for the run's "not flashed" line; the first one noted wins,
// as the later failures of a run follow from it.
void note_failure(const char* format, ...) __attribute__((format(PRINTF_FORMAT, 1, 2)));

// Prints the run's last line and forgets the reason noted.
void report_flashed(const char* image, int32_t packets, uint64_t ms);
void report_not_flashed();
