// bioscfg extract logo|video IMAGE OUT: the data of a module, decoded.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/image_modules.h"

namespace cli {

namespace {

struct extract_arguments {
    std::string area, image;
    std::vector<std::string> out; // one name
};

command_run define_extract(CLI::App& sub) {
    auto a = std::make_shared<extract_arguments>();
    positional(sub, "AREA", a->area, "logo or video");
    positional(sub, "IMAGE", a->image, "the firmware image");
    sub.add_option("OUT", a->out, "the file written")->required()->expected(1)->type_name("");
    return [a](const command_io&) {
        const module_area* area = area_named(a->area);
        if (!area) fail(status_usage, "extract: '" + a->area + "' is no area (logo or video)");
        extract_module(a->image, *area, a->out.front());
        return int(status_ok);
    };
}

} // namespace

const command extract_command = {"extract",
                                 "Write OUT: the data of the logo or video module decoded.",
                                 "extract logo|video IMAGE OUT", nullptr, define_extract};

} // namespace cli
