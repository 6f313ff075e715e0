// The two files of a run, checked before the port is touched: a file found
// unfit only once the burner runs on the target would leave the board in the
// burner with nothing to burn.
#pragma once

// Both names must be readable regular files, the image not empty, and the
// burner's name must fit the Ymodem header block with the file's size. On
// the first that does not hold, prints why and returns false.
bool check_run_files(const char* burner_name, const char* image_name);
