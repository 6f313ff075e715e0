// bioscfg diff IMAGE_A IMAGE_B: the settings that differ, status 1 when any do.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/image_settings.h"
#include "cli/settings_view.h"

namespace cli {

namespace {

struct diff_arguments {
    std::string image_a, image_b;
};

command_run define_diff(CLI::App& sub) {
    auto a = std::make_shared<diff_arguments>();
    positional(sub, "IMAGE_A", a->image_a, "the first image");
    positional(sub, "IMAGE_B", a->image_b, "the second image");
    return [a](const command_io& io) {
        read_image_settings(a->image_a);
        const std::vector<shown_setting> first = shown_settings();
        read_image_settings(a->image_b);
        return print_diff(io.out, first, shown_settings()) ? int(status_settings_differ)
                                                           : int(status_ok);
    };
}

} // namespace

const command diff_command = {"diff", "The settings that differ (status 1 when any do).",
                              "diff IMAGE_A IMAGE_B", nullptr, define_diff};

} // namespace cli
