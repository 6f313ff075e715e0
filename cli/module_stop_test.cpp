// A stop of the module builder ends the command as the firmware tools end:
// the builder's status and its line alone, the working copy beside OUT
// removed, OUT not written; and the process runs the next command as usual.
#include "cli/test_support.h"
#include "tests/host/test_host.h"

#include <set>

namespace {

std::set<std::string> names_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(module_stop, ends_the_command_with_the_builders_status_and_the_next_command_runs) {
    scratch_dir dir;
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(dir.path); // nothing of the builder's is left here
    test_host::set_env("BIOSEDIT_PRN", dir / "printer.txt");
    make_sample(dir / "src.rom");
    std::ofstream(dir / "header27.bin", std::ios::binary) << std::string(27, 'h');
    std::ofstream(dir / "small.bin", std::ios::binary) << "a small picture";

    cli_run stopped = run_cli({"logo", "src.rom", "new.rom", "header27.bin"});
    EXPECT_EQ(stopped.status, 255);
    EXPECT_EQ(stopped.out, "");
    // FILE named as given, though the builder read a copy of its own
    EXPECT_EQ(stopped.err, "module builder: ERROR: file header27.bin has a header, but no data!\n");
    EXPECT_EQ(names_in(dir.path),
              (std::set<std::string>{"src.rom", "header27.bin", "small.bin", "printer.txt"}));

    cli_run placed = run_cli({"logo", "src.rom", "new.rom", "small.bin"});
    EXPECT_EQ(placed.status, 0) << placed.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "new.rom"));

    std::filesystem::current_path(back);
    test_host::unset_env("BIOSEDIT_PRN");
}

} // namespace
