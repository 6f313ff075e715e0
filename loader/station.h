// Several boards at once, one run of the loader per port, each on a thread of
// its own with its own loader::state, so that no board waits for another:
// each has its own time-outs, failures and closing steps. Threads rather than
// a process per board: the files are read and checked once, the boards'
// records come back as values for the tables and the report, and Ctrl+C
// reaches every run the same way on both hosts.
//
// On a terminal the boards' output gives way to a live table (one row per
// board: port, phase, blocks or packets, NAKs, time left) under one power-up
// prompt; through a pipe or into a file every line of a board's output begins
// with its port and a colon, and a line never holds two boards' output. At
// the end a result table on standard output and one "flashed" / "not
// flashed" line per board on standard error.
#pragma once

#include "loader/report.h"

#include <string>
#include <vector>

// Runs the boards; returns one board_run per port, in the order given.
std::vector<board_run> run_station(const std::vector<std::string>& ports, const char* burner_name,
                                   const char* image_name);

// The run's exit status: 0 when every board flashed, 2 when any failed after
// its monitor answered, 1 otherwise.
int station_status(const std::vector<board_run>& runs);

// The result table: a heading, then per board its port, "flashed" or the
// reason, the image's packets, the NAKs of both stages and the run's time.
std::string result_table(const std::vector<board_run>& runs);
