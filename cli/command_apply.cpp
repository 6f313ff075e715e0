// bioscfg apply IMAGE OUT FILE (or apply --in-place IMAGE FILE): OUT written
// as the editor saves IMAGE after the changes of FILE ("-": standard input).
#include "cli/changes.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/failure.h"

#include <fstream>

namespace cli {

namespace {

struct apply_arguments {
    std::string image;
    std::vector<std::string> rest; // OUT unless --in-place, then FILE
    bool in_place = false, dry_run = false;
};

std::vector<setting_change> changes_of(const std::string& name, std::istream& in) {
    if (name == "-") return changes_from_text(in, "-");
    std::ifstream file(name, std::ios::binary);
    if (!file) fail(status_file, name + ": cannot read");
    return changes_from_text(file, name);
}

command_run define_apply(CLI::App& sub) {
    auto a = std::make_shared<apply_arguments>();
    sub.add_flag("--in-place", a->in_place, "replace IMAGE itself (no OUT)");
    dry_run_flag(sub, a->dry_run);
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_option("OUT FILE", a->rest, "the output image, then the changes ('-': stdin)")
        ->required()
        ->type_name("");
    return [a](const command_io& io) {
        const std::string output = take_output(a->rest, a->in_place, a->image, "apply");
        if (a->rest.size() != 1)
            fail(status_usage, "apply: give one FILE of changes ('-' for standard input)");
        if (a->image == "-" && a->rest.front() == "-")
            fail(status_usage, "apply: standard input cannot be both IMAGE and FILE");
        return write_changes(a->image, output, a->in_place, changes_of(a->rest.front(), io.in),
                             a->dry_run, io.out);
    };
}

} // namespace

const command apply_command = {"apply", "Write OUT: IMAGE with the changes of FILE.",
                               "apply IMAGE OUT FILE", "apply --in-place IMAGE FILE", define_apply};

} // namespace cli
