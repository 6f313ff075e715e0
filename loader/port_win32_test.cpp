// The Win32 host's port names and open failures; built and run with the
// Windows program only (under Wine in the Linux build's tests).
#include "loader/port_win32.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(win32_port, com1_is_the_port_in_the_environment_opened_as_a_device_path) {
    struct {
        const char* chosen; // VORTATRM_COM1, "" for unset
        const char* name;
        const char* path;
    } cases[] = {
        {"", "COM1", "\\\\.\\COM1"},
        {"COM7", "COM1", "\\\\.\\COM7"},
        {"COM12", "COM1", "\\\\.\\COM12"}, // COM10 and above open only this way
        {"com3", "COM1", "\\\\.\\com3"},
        {"\\\\.\\COM4", "COM1", "\\\\.\\COM4"}, // a device path as given
        {"COM7", "COM2", "\\\\.\\COM2"},        // only COM1 is chosen
        {"", "COMX", "COMX"},                   // not a COM name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " " + c.name);
        _putenv_s("VORTATRM_COM1", c.chosen);
        EXPECT_EQ(win32_device_path(c.name), c.path);
    }
    _putenv_s("VORTATRM_COM1", "");
}

TEST(win32_port, open_failures_name_the_port_the_reason_and_the_likely_cause) {
    const std::string missing = describe_win32_open_failure("\\\\.\\COM7", 2);
    EXPECT_EQ(missing.rfind("cannot open \\\\.\\COM7: ", 0), 0u) << missing;
    EXPECT_NE(missing.find("(no such port: Device Manager lists the COM numbers under Ports (COM & "
                           "LPT); set VORTATRM_COM1 to the one to use, e.g. COM7)"),
              std::string::npos)
        << missing;
    for (unsigned long held : {5ul, 32ul}) // access denied, sharing violation
        EXPECT_NE(describe_win32_open_failure("\\\\.\\COM7", held)
                      .find(" (another program holds the port)"),
                  std::string::npos);
    // The system's text stands between the path and the hint, without its line end.
    const std::string other = describe_win32_open_failure("\\\\.\\COM7", 1167);
    EXPECT_EQ(other.find('\n'), std::string::npos);
    EXPECT_EQ(other.find("(another program"), std::string::npos);
    EXPECT_GT(other.size(), std::string("cannot open \\\\.\\COM7: ").size());
}

} // namespace
