// The image transfer's marks, decorated when standard output is a terminal:
// after every 64 marks the line ends with the packets taken so far and an
// estimate of the time left ("  1024/4096 packets, 1:12 left"). Through a file
// or a pipe the marks go out as they are and nothing is added. Whether the
// marks are decorated is the run's (loader::state.progress_decorated).
#pragma once

#include <cstdint>
#include <string>

constexpr int progress_marks_per_line = 64;

// A transfer of total_packets begins (0 when its size is not known); its pace
// is measured from now.
void progress_start(int32_t total_packets);
// Prints one mark ("%c"); on a terminal the 64th mark of a line ends it with
// progress_line. A line ended by other output starts the count again.
void progress_mark(char mark);
void progress_packet_taken(); // the mark '*' of an ACK, counted

// On a terminal, ends the console's line unless it has just ended, so that
// the run's last line (on standard error) starts a line of its own.
void progress_end_line();

// "  TAKEN/TOTAL packets, M:SS left", the estimate from the pace so far; without
// the estimate before the first packet or past the total, and "  TAKEN packets"
// when the total is not known.
std::string progress_line(int32_t taken, int32_t total, uint64_t elapsed_ms);

// "m:ss" (or "h:mm:ss") for a duration in milliseconds.
std::string minutes_and_seconds(uint64_t ms);
