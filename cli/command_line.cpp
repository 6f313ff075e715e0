// The command line of bioscfg: the parser made from the command table
// (CLI11), and the run of the command chosen.
#include "cli/bioscfg.h"
#include "cli/command.h"
#include "cli/failure.h"
#include "cli/state.h"
#include "modules/module_file.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace {

// The project's version as the build gives it.
constexpr const char* bioscfg_version = PROGRAM_VERSION[0] ? PROGRAM_VERSION : "0";

constexpr const char* more_help = "Try 'bioscfg --help' for more.\n";

constexpr const char* help_text =
    "Reads and writes the setup settings of a firmware image by name, for scripts\n"
    "and build pipelines. A setting's key is the name of its value in lower case\n"
    "(summary_screen, serial_a_base, mem_window.2.page); 'bioscfg list' shows\n"
    "every key of an image. Values are written as the setup pages show them: an\n"
    "option's text (any case), a number in hex (1F, 1Fh or 0x1F). OUT is written\n"
    "complete and then renamed into place; IMAGE is never changed unless\n"
    "--in-place is given. '-' is standard input as IMAGE, standard output as OUT\n"
    "(a file named - is ./-). 'modules' shows the logo and video areas, 'extract'\n"
    "writes a module's data decoded, 'logo' and 'video' place a new module built\n"
    "from FILE as the editor's Add New Logo and Add New Video do (the module file\n"
    "is built in a temporary folder of the run's own, the builder's messages go to\n"
    "standard error, and to the file $BIOSEDIT_PRN names, if any). 'check' says\n"
    "whether an image is sound (block, values, each module's header and exact\n"
    "data) for CI. 'bioscfg COMMAND --help' describes one command.\n"
    "Options:\n"
    "  --json       list, diff, check: one JSON document\n"
    "  --changes    diff: IMAGE_B's differing settings as a changes file for apply\n"
    "  --changed-from STOCK\n"
    "               list: only the settings that differ from STOCK's (a minimal profile)\n"
    "  --in-place   set, apply, logo, video: replace IMAGE itself (no OUT)\n"
    "  --dry-run    set, apply, logo, video: print what would change, write nothing\n"
    "  --help       this text (standard output, status 0)\n"
    "  --version    the program's name and version\n";

constexpr const char* status_footer =
    "Exit status: 0 done (diff: nothing differs; check: every check holds), 1 diff:\n"
    "settings or modules differ (--dry-run: something would change), 2 wrong\n"
    "command line, 3 unknown key or bad value, 4 no settings block or one cut\n"
    "short, 5 a file cannot be read or written, 6 no module, one that is not exact,\n"
    "or a module error of the editor's (its number given), 7 check: some check\n"
    "does not hold, 255 the module builder stopped on a file (its message on\n"
    "standard error).";

// One subcommand a row, in the table's order; the runs in the same order.
std::vector<cli::command_run> define_commands(CLI::App& app) {
    std::vector<cli::command_run> runs;
    for (const cli::command& c : cli::commands())
        runs.push_back(c.define(*app.add_subcommand(c.name, c.summary)));
    return runs;
}

// Parses the command line; the run of the command chosen, or an empty run
// with `status` set when the parse ended the run (help, version, a usage error).
cli::command_run parse(CLI::App& app, int argc, const char* const* argv, const cli::command_io& io,
                       int& status) {
    std::vector<cli::command_run> runs = define_commands(app);
    try {
        if (argc > 1 && argv[1][0] != '-' &&
            app.get_subcommands([&](CLI::App* sub) { return sub->get_name() == argv[1]; }).empty())
            throw CLI::ParseError("unknown command '" + std::string(argv[1]) + "'",
                                  CLI::ExitCodes::ExtrasError);
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        if (!app.get_subcommands().empty())
            status = app.exit(e, io.out, io.err);
        else {
            io.out << cli::short_usage() << help_text << status_footer << "\nSee bioscfg(1).\n";
            status = status_ok;
        }
        return {};
    } catch (const CLI::Success& e) {
        status = app.exit(e, io.out, io.err);
        return {};
    } catch (const CLI::ParseError& e) {
        io.err << "bioscfg: " << e.what() << '\n' << cli::short_usage() << more_help;
        status = status_usage;
        return {};
    }
    const std::span<const cli::command> table = cli::commands();
    for (size_t i = 0; i < table.size(); ++i)
        if (app.got_subcommand(table[i].name)) return runs[i];
    return {};
}

// Standard output could not be written (a full disk, a closed pipe): status 5.
int output_failed(std::ostream& err) {
    err << "bioscfg: cannot write standard output" << (errno ? ": " : "")
        << (errno ? std::strerror(errno) : "") << '\n';
    return status_file;
}

} // namespace

int run_bioscfg(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
    CLI::App app("bioscfg: the settings and modules of a firmware image from the command line.",
                 "bioscfg");
    app.set_version_flag("--version", std::string("bioscfg ") + bioscfg_version);
    app.require_subcommand(1);
    app.footer(status_footer);
    const cli::command_io io{in, out, err};
    int status = status_ok;
    errno = 0;
    const cli::command_run run = parse(app, argc, argv, io, status);
    if (!run) {
        if (status == status_ok && !out.flush()) return output_failed(err);
        return status;
    }

    try {
        cli::state.in = &in;
        cli::state.out = &out;
        status = run(io);
        cli::reset_state();
        return out.flush() ? status : output_failed(err);
    } catch (const cli_failure& f) {
        cli::reset_state();
        err << "bioscfg: " << one_line(f.message) << '\n';
        if (f.status == status_usage) err << cli::short_usage() << more_help;
        return f.status;
    } catch (const module_stop& stop) {
        // The module builder's own line and status, as the firmware tools
        // end; the files the builder left stay.
        cli::reset_state();
        err << stop.line;
        return stop.status;
    }
}
