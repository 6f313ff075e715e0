// The command line of bioscfg: its commands and flags (CLI11), and the run of
// the command chosen.
#include "cli/bioscfg.h"
#include "cli/changes.h"
#include "cli/failure.h"
#include "cli/image_modules.h"
#include "cli/image_settings.h"
#include "cli/settings_view.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

namespace {

// The project's version as the build gives it.
constexpr const char* bioscfg_version = PROGRAM_VERSION[0] ? PROGRAM_VERSION : "0";

// Printed after each usage failure and at the head of the --help text, so a changed command line
// has to be changed here as well as in run_bioscfg.
constexpr const char* short_usage =
    "usage: bioscfg list IMAGE [--json]\n"
    "       bioscfg get IMAGE KEY...\n"
    "       bioscfg set IMAGE OUT KEY=VALUE...    (or: set --in-place IMAGE KEY=VALUE...)\n"
    "       bioscfg apply IMAGE OUT FILE          (or: apply --in-place IMAGE FILE)\n"
    "       bioscfg diff IMAGE_A IMAGE_B\n"
    "       bioscfg options KEY\n"
    "       bioscfg modules IMAGE\n"
    "       bioscfg extract logo|video IMAGE OUT\n"
    "       bioscfg logo|video IMAGE OUT FILE     (or: logo|video --in-place IMAGE FILE)\n"
    "       bioscfg --help | --version\n";

constexpr const char* more_help = "Try 'bioscfg --help' for more.\n";

constexpr const char* help_text =
    "Reads and writes the setup settings of a firmware image by name, for scripts\n"
    "and build pipelines. A setting's key is the name of its value in lower case\n"
    "(summary_screen, serial_a_base, mem_window.2.page); 'bioscfg list' shows\n"
    "every key of an image. Values are written as the setup pages show them: an\n"
    "option's text (any case), a number in hex (1F, 1Fh or 0x1F). OUT is written\n"
    "complete and then renamed into place; IMAGE is never changed unless\n"
    "--in-place is given. 'modules' shows the logo and video areas, 'extract'\n"
    "writes a module's data decoded, 'logo' and 'video' place a new module built\n"
    "from FILE as the editor's Add New Logo and Add New Video do (the module file\n"
    "is built in the current directory, the builder's messages go to the printer\n"
    "file, $BIOSEDIT_PRN or BIOSEDIT.PRN). 'bioscfg COMMAND --help' describes one\n"
    "command.\n"
    "Options:\n"
    "  --json       list: one JSON document (page, label, key, value, raw, options)\n"
    "  --in-place   set, apply, logo, video: replace IMAGE itself (no OUT)\n"
    "  --help       this text (standard output, status 0)\n"
    "  --version    the program's name and version\n";

// Used twice: CLI11 gets it as the footer of its own help, and run_bioscfg prints it at the end of
// the --help text.
constexpr const char* status_footer =
    "Exit status: 0 done (diff: no setting differs), 1 diff: settings differ,\n"
    "2 wrong command line, 3 unknown key or bad value, 4 no settings block or one\n"
    "cut short, 5 a file cannot be read or written, 6 no module, one that does\n"
    "not decode, or a module error of the editor's (its number given), 255 the\n"
    "module builder stopped on a file (its message on standard error).";

// One object takes the values of all commands. The meaning of rest depends on the command: the
// keys of get, OUT and the changes of set, OUT and FILE of apply, logo and video, or the single
// OUT of extract.
struct arguments {
    std::string image, image_b, key, area;
    std::vector<std::string> rest;
    bool json = false, in_place = false;
};

[[noreturn]] void usage_failure(const std::string& message) {
    fail(status_usage, message);
}

// OUT and the rest of a set or apply command line.
std::string output_of(arguments& a, const char* command) {
    // In place, nothing is taken from rest: what would be OUT is already the first change or the
    // FILE.
    if (a.in_place) return a.image;
    if (a.rest.empty()) usage_failure(std::string(command) + ": OUT is missing");
    std::string out = a.rest.front();
    // OUT is removed here, so callers must call this before they count or read what is left in
    // rest.
    a.rest.erase(a.rest.begin());
    return out;
}

int run_list(const arguments& a, std::ostream& out) {
    read_image_settings(a.image);
    if (a.json)
        print_list_json(out, a.image, shown_settings());
    else
        print_list(out, shown_settings());
    return status_ok;
}

// Values come in the order of the command line, and a key given twice is printed twice. The keys
// are checked before the image is read, so an unknown key is reported even when the image cannot
// be opened.
int run_get(const arguments& a, std::ostream& out) {
    std::vector<setting_change> wanted;
    for (const std::string& key : a.rest)
        wanted.push_back({key, "", ""});
    check_keys(wanted);
    read_image_settings(a.image);
    const std::vector<shown_setting> shown = shown_settings();
    for (const std::string& key : a.rest)
        for (const shown_setting& s : shown)
            if (s.key->key == key) out << s.text << '\n';
    return status_ok;
}

// The order matters: unknown keys are refused before the image is touched, the changes go on top
// of the values just read, and the output is written only when every change was taken.
int write_changes(const arguments& a, const std::string& output,
                  const std::vector<setting_change>& changes) {
    check_keys(changes);
    read_image_settings(a.image);
    apply_changes(changes);
    write_image_settings(output, a.in_place);
    return status_ok;
}

int run_set(arguments& a) {
    // Without this check 'set a.rom numlock=On' would take the change as the name of the output.
    // It also means that an OUT with '=' in its name is refused.
    if (!a.in_place && !a.rest.empty() && a.rest.front().find('=') != std::string::npos)
        usage_failure("set: OUT comes before KEY=VALUE (or give --in-place)");
    const std::string output = output_of(a, "set");
    if (a.rest.empty()) usage_failure("set: no KEY=VALUE given");
    return write_changes(a, output, changes_from_arguments(a.rest));
}

// The changes are read in full before write_changes opens the image, so a bad line is reported
// first. Changes from standard input are named '-', as in '-:3'.
int run_apply(arguments& a, std::istream& in) {
    const std::string output = output_of(a, "apply");
    if (a.rest.size() != 1)
        usage_failure("apply: give one FILE of changes ('-' for standard input)");
    const std::string& name = a.rest.front();
    if (name == "-") return write_changes(a, output, changes_from_text(in, "-"));
    std::ifstream file(name, std::ios::binary);
    if (!file) fail(status_file, name + ": cannot read");
    return write_changes(a, output, changes_from_text(file, name));
}

int run_diff(const arguments& a, std::ostream& out) {
    read_image_settings(a.image);
    // Both images are read into the same settings, so the first list must be taken before the
    // second read replaces them.
    const std::vector<shown_setting> first = shown_settings();
    read_image_settings(a.image_b);
    return print_diff(out, first, shown_settings()) ? status_settings_differ : status_ok;
}

// Needs no image: the values come from the table of keys. check_keys throws for an unknown key, so
// the lookup below is not null.
int run_options(const arguments& a, std::ostream& out) {
    check_keys({{a.key, "", ""}});
    for (const std::string& text : allowed_values(*find_setting_key(a.key)))
        out << text << '\n';
    return status_ok;
}

int run_modules(const arguments& a, std::ostream& out) {
    print_modules(out, a.image);
    return status_ok;
}

int run_extract(const arguments& a) {
    const module_area* area = area_named(a.area);
    if (!area) usage_failure("extract: '" + a.area + "' is no area (logo or video)");
    // The parser requires exactly one OUT for extract, so front() has an element here.
    extract_module(a.image, *area, a.rest.front());
    return status_ok;
}

// command is the name of the subcommand, 'logo' or 'video', which area_named knows as well; that
// is why its result is used without a test.
int run_place(arguments& a, const char* command) {
    const std::string output = output_of(a, command);
    if (a.rest.size() != 1) usage_failure(std::string(command) + ": give one FILE to build from");
    place_new_module(a.image, *area_named(command), a.rest.front(), output, a.in_place);
    return status_ok;
}

// CLI11 keeps a reference to into and fills it during the parse, so the string must live until
// then. The empty type name keeps the word TEXT out of the help.
void positional(CLI::App* sub, const char* name, std::string& into, const char* what) {
    sub->add_option(name, into, what)->required()->type_name("");
}

} // namespace

// Works in two stages: the command line is parsed into one arguments object, then the chosen
// command runs. Failures of the first stage are CLI11 exceptions, those of the second are
// cli_failure; both end as a message on err and a returned status.
int run_bioscfg(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
    CLI::App app("bioscfg: the settings and modules of a firmware image from the command line.",
                 "bioscfg");
    app.set_version_flag("--version", std::string("bioscfg ") + bioscfg_version);
    // Exactly one command must be given, so at most one of the got_subcommand tests below holds.
    app.require_subcommand(1);
    app.footer(status_footer);
    arguments a;

    CLI::App* list =
        app.add_subcommand("list", "Every setting, one a line: key, page, label, value.");
    positional(list, "IMAGE", a.image, "the firmware image");
    list->add_flag("--json", a.json, "one JSON document instead");

    CLI::App* get = app.add_subcommand("get", "The values of the keys, one a line.");
    positional(get, "IMAGE", a.image, "the firmware image");
    get->add_option("KEY", a.rest, "setting keys")->required()->type_name("");

    CLI::App* set = app.add_subcommand("set", "Write OUT: IMAGE with the settings changed.");
    set->add_flag("--in-place", a.in_place, "replace IMAGE itself (no OUT)");
    positional(set, "IMAGE", a.image, "the firmware image");
    // IMAGE is declared before this option and takes the first word; all the others land in rest.
    // The parser cannot tell OUT from a change, so run_set sorts them out.
    set->add_option("OUT KEY=VALUE", a.rest, "the output image, then the changes")
        ->required()
        ->type_name("");

    CLI::App* apply = app.add_subcommand("apply", "Write OUT: IMAGE with the changes of FILE.");
    apply->add_flag("--in-place", a.in_place, "replace IMAGE itself (no OUT)");
    positional(apply, "IMAGE", a.image, "the firmware image");
    apply->add_option("OUT FILE", a.rest, "the output image, then the changes ('-': stdin)")
        ->required()
        ->type_name("");

    CLI::App* diff = app.add_subcommand("diff", "The settings that differ (status 1 when any do).");
    positional(diff, "IMAGE_A", a.image, "the first image");
    positional(diff, "IMAGE_B", a.image_b, "the second image");

    CLI::App* options = app.add_subcommand("options", "The values a key takes.");
    positional(options, "KEY", a.key, "a setting key");

    CLI::App* modules =
        app.add_subcommand("modules", "The logo and video areas: modules, header fields, sizes.");
    positional(modules, "IMAGE", a.image, "the firmware image");

    CLI::App* extract =
        app.add_subcommand("extract", "Write OUT: the data of the logo or video module decoded.");
    positional(extract, "AREA", a.area, "logo or video");
    positional(extract, "IMAGE", a.image, "the firmware image");
    // expected(1) limits the vector to one value; a second one is then a parse error instead of
    // another element.
    extract->add_option("OUT", a.rest, "the file written")->required()->expected(1)->type_name("");

    std::vector<CLI::App*> placements;
    // These names serve twice: as the commands, and as the area names that run_place hands to
    // area_named.
    for (const char* area : {"logo", "video"}) {
        CLI::App* place =
            app.add_subcommand(area, std::string("Write OUT: IMAGE with a new ") + area +
                                         " module built from FILE, as the editor's Add New " +
                                         (area[0] == 'l' ? "Logo" : "Video") + " places it.");
        place->add_flag("--in-place", a.in_place, "replace IMAGE itself (no OUT)");
        positional(place, "IMAGE", a.image, "the firmware image");
        place->add_option("OUT FILE", a.rest, "the output image, then the file to build from")
            ->required()
            ->type_name("");
        placements.push_back(place);
    }

    try {
        // An unknown first word is refused before the parse, so the message names it whatever else
        // is wrong with the line. Thrown inside the try, it is reported like any other parse
        // error.
        if (argc > 1 && argv[1][0] != '-' &&
            app.get_subcommands([&](CLI::App* sub) { return sub->get_name() == argv[1]; }).empty())
            throw CLI::ParseError("unknown command '" + std::string(argv[1]) + "'",
                                  CLI::ExitCodes::ExtrasError);
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is a kind of Success, and Success a kind of ParseError, so the handlers must
        // stand in this order. Once a command has been parsed, as in 'set --help', CLI11 prints
        // the help of that command; a bare --help gets the texts of this program.
        if (!app.get_subcommands().empty()) return app.exit(e, out, err);
        out << short_usage << help_text << status_footer << "\nSee bioscfg(1).\n";
        return status_ok;
    } catch (const CLI::Success& e) {
        // This is the way of --version: CLI11 prints the text to out and gives status 0.
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        // CLI11 has exit codes of its own; they are dropped here for the one documented status.
        err << "bioscfg: " << e.what() << '\n' << short_usage << more_help;
        return status_usage;
    }

    try {
        int status = status_ok;
        if (app.got_subcommand(list)) status = run_list(a, out);
        if (app.got_subcommand(get)) status = run_get(a, out);
        if (app.got_subcommand(set)) status = run_set(a);
        if (app.got_subcommand(apply)) status = run_apply(a, in);
        if (app.got_subcommand(diff)) status = run_diff(a, out);
        if (app.got_subcommand(options)) status = run_options(a, out);
        if (app.got_subcommand(modules)) status = run_modules(a, out);
        if (app.got_subcommand(extract)) status = run_extract(a);
        for (CLI::App* place : placements)
            if (app.got_subcommand(place)) status = run_place(a, place->get_name().c_str());
        // Output may still sit in the buffer, so a full disk or a closed pipe can show only at
        // this flush. A failure here replaces the status of the command, also that of diff.
        if (!out.flush()) fail(status_file, "cannot write standard output");
        close_image();
        return status;
    } catch (const cli_failure& f) {
        // The image is closed on this path too, since a command can fail after it was opened.
        close_image();
        err << "bioscfg: " << f.message << '\n';
        // A command can still find the line wrong after the parse, for example when OUT is
        // missing; it then gets the same usage text as a parse error. Other failures stay one
        // line.
        if (f.status == status_usage) err << short_usage << more_help;
        return f.status;
    }
}
