// bioscfg diff IMAGE_A IMAGE_B [--json | --changes]: the settings and modules
// that differ, status 1 when any do.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/image_settings.h"
#include "cli/module_diff.h"
#include "cli/settings_changes.h"
#include "cli/settings_view.h"
#include "cli/state.h"

#include <ostream>

namespace cli {

namespace {

struct diff_arguments {
    std::string image_a, image_b;
    bool json = false, changes = false;
};

// As one JSON document: {"image_a", "image_b", "settings": [...], "modules": [...]}.
int print_json(std::ostream& out, const diff_arguments& a, const std::vector<shown_setting>& first,
               const std::vector<shown_setting>& second,
               const std::vector<module_difference>& modules) {
    const nlohmann::ordered_json settings = settings_differences(first, second);
    out << nlohmann::ordered_json{{"image_a", a.image_a},
                                  {"image_b", a.image_b},
                                  {"settings", settings},
                                  {"modules", module_differences_json(modules)}}
               .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
    return static_cast<int>(settings.size());
}

command_run define_diff(CLI::App& sub) {
    auto a = std::make_shared<diff_arguments>();
    positional(sub, "IMAGE_A", a->image_a, "the first image");
    positional(sub, "IMAGE_B", a->image_b, "the second image");
    CLI::Option* json = sub.add_flag("--json", a->json, "one JSON document instead");
    sub.add_flag("--changes", a->changes,
                 "IMAGE_B's differing settings as a changes file for apply")
        ->excludes(json);
    return [a](const command_io& io) {
        read_image_settings(a->image_a);
        const std::vector<shown_setting> first = shown_settings();
        const image_modules first_modules = read_image_modules(state.source);
        read_image_settings(a->image_b);
        const std::vector<shown_setting> second = shown_settings();
        const std::vector<module_difference> modules =
            module_differences(first_modules, read_image_modules(state.source));
        int settings = 0;
        if (a->json) {
            settings = print_json(io.out, *a, first, second, modules);
        } else if (a->changes) {
            settings = print_changes(io.out, first, second);
            for (const module_difference& m : modules) // a changes file carries no module
                io.out << "# the " << m.area << " module differs: bioscfg " << m.area
                       << " places one\n";
        } else {
            settings = print_diff(io.out, first, second);
            print_module_differences(io.out, modules);
        }
        return settings || !modules.empty() ? int(status_settings_differ) : int(status_ok);
    };
}

} // namespace

const command diff_command = {"diff",
                              "The settings and modules that differ (status 1 when any do).",
                              "diff IMAGE_A IMAGE_B [--json | --changes]", nullptr, define_diff};

} // namespace cli
