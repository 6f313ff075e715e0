// bioscfg get IMAGE KEY...: the values of the keys, one a line.
#include "cli/changes.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/image_settings.h"
#include "cli/settings_view.h"

namespace cli {

namespace {

struct get_arguments {
    std::string image;
    std::vector<std::string> keys;
};

command_run define_get(CLI::App& sub) {
    auto a = std::make_shared<get_arguments>();
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_option("KEY", a->keys, "setting keys")->required()->type_name("");
    return [a](const command_io& io) {
        std::vector<setting_change> wanted;
        for (const std::string& key : a->keys)
            wanted.push_back({key, "", ""});
        check_keys(wanted);
        read_image_settings(a->image);
        const std::vector<shown_setting> shown = shown_settings();
        for (const std::string& key : a->keys)
            for (const shown_setting& s : shown)
                if (s.key->key == key) io.out << s.text << '\n';
        return int(status_ok);
    };
}

} // namespace

const command get_command = {"get", "The values of the keys, one a line.", "get IMAGE KEY...",
                             nullptr, define_get};

} // namespace cli
