// Win32 host of the port layer: "COM1" is the real COM1 unless the environment
// variable VORTATRM_COM1 names another port (COM7, as Device Manager shows it).
#pragma once

#include <string>

// The path CreateFileA opens for a port name: COM names as \\.\COMn, the form
// COM10 and above need and the lower ones accept; any other name as given.
std::string win32_device_path(const char* port_name);

// "cannot open PATH: the system's text for the error", with a hint for the
// common causes (no such port, a port another program holds).
std::string describe_win32_open_failure(const std::string& path, unsigned long error);
