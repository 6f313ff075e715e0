// POSIX host of the port layer: "COM1" is the terminal device named by the
// environment variable VORTATRM_COM1, /dev/ttyS0 when it is not set.
#pragma once

#include "loader/port.h"

#include <memory>
#include <string>

// A port of its own, not yet open (host_serial_port() is the program's one).
std::unique_ptr<serial_port> make_posix_port();

std::string posix_device_path(const char* port_name);

// "cannot open PATH: REASON", with a hint for the common causes.
std::string describe_open_failure(const std::string& path, int error);
