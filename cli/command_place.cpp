// bioscfg logo|video IMAGE OUT FILE (or logo|video --in-place IMAGE FILE): OUT
// written as the editor saves IMAGE after Add New Logo / Add New Video of FILE.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/image_modules.h"

namespace cli {

namespace {

struct place_arguments {
    std::string image;
    std::vector<std::string> rest; // OUT unless --in-place, then FILE
    bool in_place = false, dry_run = false;
};

command_run define_place(CLI::App& sub, const char* command) {
    auto a = std::make_shared<place_arguments>();
    sub.add_flag("--in-place", a->in_place, "replace IMAGE itself (no OUT)");
    dry_run_flag(sub, a->dry_run);
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_option("OUT FILE", a->rest, "the output image, then the file to build from")
        ->required()
        ->type_name("");
    return [a, command](const command_io& io) {
        const std::string output = take_output(a->rest, a->in_place, a->image, command);
        if (a->rest.size() != 1)
            fail(status_usage, std::string(command) + ": give one FILE to build from");
        return place_new_module(a->image, *area_named(command), a->rest.front(), output,
                                a->in_place, io.err, a->dry_run, io.out);
    };
}

command_run define_logo(CLI::App& sub) {
    return define_place(sub, "logo");
}

command_run define_video(CLI::App& sub) {
    return define_place(sub, "video");
}

} // namespace

const command logo_command = {
    "logo",
    "Write OUT: IMAGE with a new logo module built from FILE, as the editor's Add New Logo "
    "places it.",
    "logo|video IMAGE OUT FILE", "logo|video --in-place IMAGE FILE", define_logo};

// Its usage is logo's line.
const command video_command = {
    "video",
    "Write OUT: IMAGE with a new video module built from FILE, as the editor's Add New Video "
    "places it.",
    nullptr, nullptr, define_video};

} // namespace cli
