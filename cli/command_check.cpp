// bioscfg check IMAGE [--json]: every check of the image, one finding a line;
// status 7 when any does not hold.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/image_check.h"

#include <algorithm>

namespace cli {

namespace {

struct check_arguments {
    std::string image;
    bool json = false;
};

command_run define_check(CLI::App& sub) {
    auto a = std::make_shared<check_arguments>();
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_flag("--json", a->json, "one JSON document instead");
    return [a](const command_io& io) {
        const std::vector<check_finding> findings = check_image(a->image);
        if (a->json)
            print_findings_json(io.out, a->image, findings);
        else
            print_findings(io.out, findings);
        const bool sound = std::all_of(findings.begin(), findings.end(),
                                       [](const check_finding& f) { return f.ok; });
        return int(sound ? status_ok : status_check_failed);
    };
}

} // namespace

const command check_command = {
    "check",
    "Whether the image is sound: the block, every value, each module's header and data "
    "(status 7 when not).",
    "check IMAGE [--json]", nullptr, define_check};

} // namespace cli
