// The two files of a run, checked before the port is touched: a file found
// unfit only once the burner runs on the target would leave the board in the
// burner with nothing to burn.
#pragma once

// Both names must be readable regular files, the image not empty, and the
// burner's name must fit the Ymodem header block with the file's size. On
// the first that does not hold, prints why and returns false.
bool check_run_files(const char* burner_name, const char* image_name);

// The files given the wrong way round: a "burner" that holds a firmware
// settings block while the "image" holds none would go up as the burner and
// the burner be burnt as the firmware. Prints why and returns false. An image
// without a block (the monitor takes other images too) gets a warning line on
// standard error and is flashed.
bool check_file_roles(const char* burner_name, const char* image_name);

// The file holds the settings block's signature "BCPOEM" at or after 0x30000.
bool holds_settings_block(const char* name);
