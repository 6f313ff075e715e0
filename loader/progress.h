// The transfers' marks, decorated when standard output is a terminal: after
// every 64 marks of the image (or 64 columns of the burner's Ymodem marks) the
// count follows on a line of its own, within 80 columns, with the share done
// and an estimate of the time left ("  1024/4096 packets, 25%, 1:12 left",
// "  24/200 blocks, 12%, 0:30 left"). Through a file or a pipe the marks go out
// as they are and nothing is added. Whether the marks are decorated is the
// run's (loader::state.progress_decorated). A station's live table takes the
// same figures through progress_publish.
#pragma once

#include <cstdint>
#include <string>

constexpr int progress_marks_per_line = 64;

// The image transfer of total_packets begins (0 when its size is not known);
// its pace is measured from now.
void progress_start(int32_t total_packets);
// Prints one mark ("%c"); on a terminal the 64th mark of a line ends it with
// progress_line. A line ended by other output starts the count again.
void progress_mark(char mark);
void progress_packet_taken(); // the mark '*' of an ACK, counted
// The mark '*' of a Ymodem frame taken; on a terminal, a line of 64 columns
// or more is followed by the count of the burner's data blocks taken.
void progress_block_taken();

// On a terminal, ends the console's line unless it has just ended, so that
// the run's last line (on standard error) starts a line of its own.
void progress_end_line();

// Hands the stage's figures to a station's live table, when there is one.
void progress_publish();

// "  TAKEN/TOTAL UNIT, P%, M:SS left", the estimate from the pace so far;
// without the estimate before the first item, without share and estimate
// past the total, and "  TAKEN UNIT" when the total is not known.
std::string progress_line(int32_t taken, int32_t total, uint64_t elapsed_ms, const char* unit);

// "m:ss" (or "h:mm:ss") for a duration in milliseconds.
std::string minutes_and_seconds(uint64_t ms);
