// POSIX host of the port layer: "COM1" is the terminal device named by the
// environment variable VORTATRM_COM1, /dev/ttyS0 when it is not set.
#pragma once

#include <string>

std::string posix_device_path(const char* port_name);

// "Cannot open PATH: REASON", with a hint for the common causes.
std::string describe_open_failure(const std::string& path, int error);
