// bioscfg list IMAGE [--json]: every setting, one a line, or one JSON document.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/image_settings.h"
#include "cli/settings_view.h"

namespace cli {

namespace {

struct list_arguments {
    std::string image;
    bool json = false;
};

command_run define_list(CLI::App& sub) {
    auto a = std::make_shared<list_arguments>();
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_flag("--json", a->json, "one JSON document instead");
    return [a](const command_io& io) {
        read_image_settings(a->image);
        if (a->json)
            print_list_json(io.out, a->image, shown_settings());
        else
            print_list(io.out, shown_settings());
        return int(status_ok);
    };
}

} // namespace

const command list_command = {"list", "Every setting, one a line: key, page, label, value.",
                              "list IMAGE [--json]", nullptr, define_list};

} // namespace cli
