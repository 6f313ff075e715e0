// bioscfg options KEY: the values a key takes, one a line.
#include "cli/changes.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/settings_view.h"

namespace cli {

namespace {

command_run define_options(CLI::App& sub) {
    auto key = std::make_shared<std::string>();
    positional(sub, "KEY", *key, "a setting key");
    return [key](const command_io& io) {
        check_keys({{*key, "", ""}});
        for (const std::string& text : allowed_values(*find_setting_key(*key)))
            io.out << text << '\n';
        return int(status_ok);
    };
}

} // namespace

const command options_command = {"options", "The values a key takes.", "options KEY", nullptr,
                                 define_options};

} // namespace cli
