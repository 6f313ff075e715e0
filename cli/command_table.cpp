// The table of bioscfg's commands and the short usage made from it.
#include "cli/commands.h"
#include "cli/dry_run.h"
#include "cli/failure.h"
#include "cli/image_settings.h"
#include "settings/state.h"

#include <array>

namespace cli {

namespace {

const std::array table = {
    list_command,    get_command,     set_command,  apply_command, diff_command,  options_command,
    modules_command, extract_command, logo_command, video_command, check_command,
};

// Where "(or: ...)" begins on a line of the short usage.
constexpr size_t other_usage_column = 45;

} // namespace

std::span<const command> commands() {
    return table;
}

std::string short_usage() {
    std::string text;
    for (const command& c : table) {
        if (!c.usage) continue;
        std::string line =
            (text.empty() ? "usage: " : "       ") + std::string("bioscfg ") + c.usage;
        if (c.other_usage) {
            line.resize(std::max(line.size() + 1, other_usage_column), ' ');
            line += std::string("(or: ") + c.other_usage + ")";
        }
        text += line + '\n';
    }
    return text + "       bioscfg --help | --version\n";
}

std::string take_output(std::vector<std::string>& rest, bool in_place, const std::string& image,
                        const char* command) {
    if (in_place) return image;
    if (rest.empty()) fail(status_usage, std::string(command) + ": OUT is missing");
    std::string out = rest.front();
    rest.erase(rest.begin());
    return out;
}

int write_changes(const std::string& image, const std::string& out, bool in_place,
                  const std::vector<setting_change>& changes, bool dry_run, std::ostream& shown) {
    check_keys(changes);
    read_image_settings(image);
    const decoded_settings before = settings::state.settings_values;
    apply_changes(changes);
    if (dry_run) {
        check_output_image(out, in_place);
        return print_setting_changes(shown, before) ? status_would_change : status_ok;
    }
    write_image_settings(out, in_place);
    return status_ok;
}

} // namespace cli
