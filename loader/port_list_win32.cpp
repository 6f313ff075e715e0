// The COM ports of a Windows host, as QueryDosDevice names them, in the order
// of their numbers.
#include "loader/port.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace {

bool is_com_device(const char* name) {
    if (_strnicmp(name, "COM", 3) != 0 || name[3] == '\0') return false;
    for (const char* c = name + 3; *c != '\0'; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    return true;
}

} // namespace

std::vector<std::string> host_serial_port_names() {
    std::vector<char> names(1 << 16);
    DWORD length = 0;
    while ((length = QueryDosDeviceA(nullptr, names.data(), static_cast<DWORD>(names.size()))) ==
               0 &&
           GetLastError() == ERROR_INSUFFICIENT_BUFFER && names.size() < (1u << 24))
        names.resize(names.size() * 2);
    std::vector<std::string> ports;
    for (const char* name = names.data(); name < names.data() + length && *name != '\0';
         name += std::strlen(name) + 1)
        if (is_com_device(name)) {
            std::string port = name;
            for (char& c : port)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ports.push_back(port);
        }
    std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 3) < std::atoi(b.c_str() + 3);
    });
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}
