// The builder's names: the "$(VAR)" reference, the upper-cased name part and
// the 8.3 checks. Each name fits the builder's 256-byte name buffers or is
// refused as a name error.
#include "kit/files/files.h"
#include "modules/module_builder.h"
#include "modules/state.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t longest_name = 255; // the builder's name buffers hold 256 bytes

bool too_long(const std::string& name) {
    if (name.size() <= longest_name) return false;
    ++modules::state.builder.name_errors;
    kit::printer_print("ERROR: Filename longer than %zu characters: %s\n", longest_name,
                       name.c_str());
    return true;
}

} // namespace

split_name SplitName(const std::string& path) {
    split_name parts;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    size_t slash = path.find_last_of("\\/");
    size_t file = slash == std::string::npos || slash < start ? start : slash + 1;
    parts.directory = path.substr(start, file - start);
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < file) dot = path.size();
    parts.name = path.substr(file, dot - file);
    parts.extension = path.substr(dot);
    return parts;
}

bool ExpandReference(const char* name, std::string& expanded) {
    if (std::strncmp(name, "$(", 2) != 0) {
        expanded = name;
        return true;
    }
    const char* close = std::strchr(name + 2, ')');
    std::string variable = close ? std::string(name + 2, close) : std::string(name + 2);
    const char* value = std::getenv(variable.c_str());
    if (!value) {
        expanded = variable;
        return false;
    }
    expanded = std::string(value) + (close ? close + 1 : "");
    return true;
}

std::unique_ptr<char[]> NormalizeName(const char* name, bool& out_of_memory) {
    if (too_long(name)) return nullptr;
    std::string work;
    if (!ExpandReference(name, work)) {
        ++modules::state.builder.name_errors;
        kit::printer_print("ERROR: Environment Variable (%s) not found.\n", work.c_str());
        return nullptr;
    }
    if (too_long(work)) return nullptr;
    split_name parts = SplitName(work);
    for (char& c : parts.name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string joined = parts.drive + parts.directory + parts.name + parts.extension;
    std::unique_ptr<char[]> result(new (std::nothrow) char[joined.size() + 1]());
    if (!result) {
        kit::printer_print("FATAL ERROR:  Dynamic memory allocation failed!\n");
        out_of_memory = true;
        return nullptr;
    }
    std::memcpy(result.get(), joined.data(), joined.size());
    return result;
}

void CheckModuleNames(const char* input_name, const char* output_name) {
    const struct {
        const char* name;
        const char* message;
    } checks[] = {{input_name, "ERROR:  Input filename longer than 8.3:  %s.\n"},
                  {output_name, "ERROR:  Output filename longer than 8.3:  %s.\n"}};
    for (const auto& check : checks) {
        if (!check.name) continue; // its expansion failed
        split_name parts = SplitName(check.name);
        if (parts.name.size() > 8 || parts.extension.size() > 4) {
            ++modules::state.builder.name_errors;
            kit::printer_print(check.message, (parts.name + parts.extension).c_str());
        }
    }
}

namespace {

// Building would empty the input before reading it, and the caller then
// deletes the module file: an input that is the output file is refused.
bool input_is_output(const char* input_name, const char* output_name) {
    FILE* input = kit::dos_fopen(input_name, "rb");
    if (!input) return false;
    FILE* output = kit::dos_fopen(output_name, "rb");
    bool same = output && kit::same_file(input, output);
    if (output) kit::dos_fclose(output);
    kit::dos_fclose(input);
    if (same) {
        ++modules::state.builder.name_errors;
        kit::printer_print("ERROR: Input file %s is the output file.\n", input_name);
    }
    return same;
}

} // namespace

int PrepareModuleNames(const char* input_name, const char* output_name,
                       std::unique_ptr<char[]>& input, std::unique_ptr<char[]>& output) {
    // Counted per build: a refused build returns its error to the caller, so
    // a count kept across builds would refuse every later one.
    modules::state.builder.name_errors = 0;
    bool out_of_memory = false;
    input = NormalizeName(input_name, out_of_memory);
    if (!out_of_memory) output = NormalizeName(output_name, out_of_memory);
    if (out_of_memory) return module_error::no_name_memory;
    CheckModuleNames(input.get(), output.get());
    if (input && output) input_is_output(input.get(), output.get());
    return modules::state.builder.name_errors != 0 ? module_error::names_refused : 0;
}
