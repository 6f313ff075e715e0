// bioscfg set IMAGE OUT KEY=VALUE... (or set --in-place IMAGE KEY=VALUE...):
// OUT written as the editor saves IMAGE after those edits.
#include "cli/changes.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/failure.h"

namespace cli {

namespace {

struct set_arguments {
    std::string image;
    std::vector<std::string> rest; // OUT unless --in-place, then KEY=VALUE...
    bool in_place = false, dry_run = false;
};

command_run define_set(CLI::App& sub) {
    auto a = std::make_shared<set_arguments>();
    sub.add_flag("--in-place", a->in_place, "replace IMAGE itself (no OUT)");
    dry_run_flag(sub, a->dry_run);
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_option("OUT KEY=VALUE", a->rest, "the output image, then the changes")
        ->required()
        ->type_name("");
    return [a](const command_io& io) {
        if (!a->in_place && a->rest.front().find('=') != std::string::npos)
            fail(status_usage, "set: OUT comes before KEY=VALUE (or give --in-place)");
        const std::string output = take_output(a->rest, a->in_place, a->image, "set");
        if (a->rest.empty()) fail(status_usage, "set: no KEY=VALUE given");
        return write_changes(a->image, output, a->in_place, changes_from_arguments(a->rest),
                             a->dry_run, io.out);
    };
}

} // namespace

const command set_command = {"set", "Write OUT: IMAGE with the settings changed.",
                             "set IMAGE OUT KEY=VALUE...", "set --in-place IMAGE KEY=VALUE...",
                             define_set};

} // namespace cli
