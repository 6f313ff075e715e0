/*
 * Turns the program's arguments into a loader_call. One pass from left to right sorts them into
 * files, ports, the report and flags, and stops at the first error; checks on the whole call
 * follow. Errors come back as text in call.error, and nothing is printed here.
 */
#include "loader/command_line.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_option(const char* arg) {
    for (const char* known : {"--port", "--report", "--list-ports", "--help", "--version"})
        if (std::strcmp(arg, known) == 0 ||
            (std::strncmp(arg, known, std::strlen(known)) == 0 && arg[std::strlen(known)] == '='))
            return true;
    return false;
}

// "--port X" or "--port=X": the value, or null when the option is not `name`.
const char* value_of(const char* name, int argc, char** argv, int& i, std::string& error) {
    // Null has two meanings, told apart by error: another option, or this one with its value
    // missing. An empty value, as in "--port=", is not null.
    size_t length = std::strlen(name);
    if (std::strncmp(argv[i], name, length) != 0) return nullptr;
    if (argv[i][length] == '=') return argv[i] + length + 1;
    // A longer name such as "--ports" only begins like this option.
    if (argv[i][length] != '\0') return nullptr;
    if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
    }
    // Moves the caller's index too, so the value is not read again as a file or an option.
    return argv[++i];
}

void check_files_and_ports(loader_call& call, int argc) {
    if (!call.error.empty()) return;
    // argc counts the program name, so 2 means the option and nothing else.
    if (call.help || call.version || call.list_ports) {
        // Each stands alone, as --help and --version always have.
        if (argc != 2) call.error = "--help, --version and --list-ports stand alone";
        return;
    }
    if (call.files.size() != 2) {
        call.error = "two files are needed, the burner and the image";
        return;
    }
    // Each port is compared only with those before it, so the second of two equal ports is
    // reported.
    for (size_t i = 0; i < call.ports.size(); ++i) {
        if (call.ports[i].empty())
            call.error = "--port needs a port";
        else if (std::find(call.ports.begin(), call.ports.begin() + static_cast<long>(i),
                           call.ports[i]) != call.ports.begin() + static_cast<long>(i))
            call.error = "the port " + call.ports[i] + " is given twice";
        if (!call.error.empty()) return;
    }
}

} // namespace

loader_call parse_loader_call(int argc, char** argv) {
    loader_call call;
    call.with_options = std::any_of(argv + 1, argv + argc, is_option);
    bool options_end = false;
    for (int i = 1; i < argc && call.error.empty(); ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        // A lone "-" and an empty argument count as files, as does everything after "--".
        if (options_end || arg[0] != '-' || arg[1] == '\0') {
            call.files.emplace_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_end = true;
        } else if ((value = value_of("--port", argc, argv, i, call.error)) != nullptr) {
            call.ports.emplace_back(value);
        } else if ((value = value_of("--report", argc, argv, i, call.error)) != nullptr) {
            // A later --report replaces an earlier one, while ports add up.
            call.report = value;
        } else if (call.error.empty()) {
            // Reached only without an error, so "needs a value" is not overwritten by "unknown
            // option".
            if (std::strcmp(arg, "--list-ports") == 0)
                call.list_ports = true;
            else if (std::strcmp(arg, "--help") == 0)
                call.help = true;
            else if (std::strcmp(arg, "--version") == 0)
                call.version = true;
            else
                call.error = std::string("unknown option ") + arg;
        }
    }
    if (call.error.empty() && !call.report.empty() && call.report != "-" &&
        std::find(call.files.begin(), call.files.end(), call.report) != call.files.end())
        call.error = "the report " + call.report + " would overwrite a file to be sent";
    check_files_and_ports(call, argc);
    return call;
}
