// bioscfg modules IMAGE: the logo and video areas, their modules and headers.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/image_modules.h"

namespace cli {

namespace {

command_run define_modules(CLI::App& sub) {
    auto image = std::make_shared<std::string>();
    positional(sub, "IMAGE", *image, "the firmware image");
    return [image](const command_io& io) {
        print_modules(io.out, *image);
        return int(status_ok);
    };
}

} // namespace

const command modules_command = {"modules",
                                 "The logo and video areas: modules, header fields, sizes.",
                                 "modules IMAGE", nullptr, define_modules};

} // namespace cli
