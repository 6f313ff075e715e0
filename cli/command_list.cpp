// bioscfg list IMAGE [--json] [--changed-from STOCK]: every setting, one a
// line, or one JSON document; with STOCK only those whose values differ from
// STOCK's, as a changes file that apply turns STOCK into IMAGE's settings with.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/image_settings.h"
#include "cli/settings_changes.h"
#include "cli/settings_view.h"

namespace cli {

namespace {

struct list_arguments {
    std::string image, stock;
    bool json = false;
};

command_run define_list(CLI::App& sub) {
    auto a = std::make_shared<list_arguments>();
    positional(sub, "IMAGE", a->image, "the firmware image");
    CLI::Option* json = sub.add_flag("--json", a->json, "one JSON document instead");
    sub.add_option("--changed-from", a->stock,
                   "only the settings that differ from STOCK's, in the form apply takes")
        ->type_name("STOCK")
        ->excludes(json);
    return [a](const command_io& io) {
        if (!a->stock.empty()) {
            read_image_settings(a->stock);
            const std::vector<shown_setting> stock = shown_settings();
            read_image_settings(a->image);
            print_changes(io.out, stock, shown_settings());
            return int(status_ok);
        }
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
                              "list IMAGE [--json | --changed-from STOCK]", nullptr, define_list};

} // namespace cli
