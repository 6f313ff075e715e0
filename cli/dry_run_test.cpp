// --dry-run: what set, apply, logo and video would change, printed, nothing
// written; status 1 when anything would change. The bytes it names are those
// the real write changes.
#include "cli/test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

// Gives the same edits to a dry run and a real one, then holds the printed text against the bytes
// that differ between the source and the written image.
TEST(dry_run, set_names_the_bytes_and_checksum_the_write_changes_and_writes_nothing) {
    scratch_dir dir;
    const bytes source = make_sample(dir / "s.img");
    const std::vector<std::string> edits = {"numlock=On", "mem_window.1.page=123"};
    std::vector<std::string> args = {"set", "--dry-run", dir / "s.img", dir / "o.img"};
    args.insert(args.end(), edits.begin(), edits.end());
    cli_run dry = run_cli(args);
    EXPECT_EQ(dry.status, 1) << dry.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.img"));
    EXPECT_EQ(read_all(dir / "s.img"), source);

    // Takes out "--dry-run", the second argument; the rest stays the same, so the two runs can be
    // compared.
    args.erase(args.begin() + 1);
    ASSERT_EQ(run_cli(args).status, 0);
    const bytes written = read_all(dir / "o.img");
    // every byte the write changed is named, and the checksum's new value too
    std::set<size_t> named;
    // Matches each hexadecimal number printed, so the set takes in the checksum's old and new
    // values beside the offsets. The loop below asks one direction only: a changed byte must be in
    // the set.
    const std::regex place("0x([0-9A-F]+)");
    for (auto it = std::sregex_iterator(dry.out.begin(), dry.out.end(), place);
         it != std::sregex_iterator(); ++it)
        named.insert(std::stoul((*it)[1], nullptr, 16));
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] != written[i]) {
            EXPECT_TRUE(named.count(i)) << "byte " << i << "\n" << dry.out;
        }
    std::smatch checksum;
    ASSERT_TRUE(std::regex_search(
        dry.out, checksum, std::regex("checksum: byte 0x([0-9A-F]+) 0x[0-9A-F]+ -> 0x([0-9A-F]+)")))
        << dry.out;
    // With "checksum: byte 0x1F 0x10 -> 0x2A" this would read written[0x1F] and expect 0x2A there.
    EXPECT_EQ(written[std::stoul(checksum[1], nullptr, 16)], std::stoul(checksum[2], nullptr, 16));
    // rfind from position 0 can match only at the start, so numlock has to be the first line
    // printed.
    EXPECT_EQ(dry.out.rfind("numlock: Auto -> On (byte 0x", 0), 0u) << dry.out;
}

TEST(dry_run, nothing_to_change_is_status_0_and_each_writing_command_takes_it) {
    scratch_dir dir;
    const bytes source = make_sample(dir / "s.img");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // command reads it. Applying an image's own list must change nothing.
    std::ofstream(dir / "same.txt") << run_cli({"list", dir / "s.img"}).out;
    std::ofstream(dir / "logo.bin", std::ios::binary) << std::string(3000, 'L');
    const struct {
        std::vector<std::string> args;
        int status;
        const char* starts;
    } cases[] = {
        {{"set", "--dry-run", dir / "s.img", dir / "o.img", "numlock=Auto"}, 0, ""},
        {{"apply", "--dry-run", dir / "s.img", dir / "o.img", dir / "same.txt"}, 0, ""},
        {{"apply", "--dry-run", "--in-place", dir / "s.img", "-"}, 1, "numlock: Auto -> On"},
        {{"logo", "--dry-run", dir / "s.img", dir / "o.img", dir / "logo.bin"},
         1,
         "logo: module of "},
        {{"video", "--dry-run", "--in-place", dir / "s.img", dir / "logo.bin"},
         1,
         "video: module of "},
    };
    for (const auto& c : cases) {
        // Each run is given this standard input; the apply case with "-" as its settings file
        // takes its edit from it.
        cli_run r = run_cli(c.args, "numlock = On\n");
        EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out.rfind(c.starts, 0), 0u) << c.args[0] << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir / "o.img")) << c.args[0];
        // Counts most for the --in-place cases, where a real write would replace s.img itself.
        EXPECT_EQ(read_all(dir / "s.img"), source) << c.args[0];
    }
    // the compressed size it names is the one the real placement writes
    cli_run dry = run_cli({"logo", "--dry-run", dir / "s.img", dir / "o.img", dir / "logo.bin"});
    // Has to follow the loop, which requires that o.img does not exist: this run creates it.
    ASSERT_EQ(run_cli({"logo", dir / "s.img", dir / "o.img", dir / "logo.bin"}).status, 0);
    const std::string modules = run_cli({"modules", dir / "o.img"}).out;
    std::smatch size;
    // The modules command parts area, field and value by tabs; the group keeps the digits to look
    // for in the dry run's line.
    ASSERT_TRUE(std::regex_search(modules, size, std::regex("logo\tcompressed_size\t(\\d+)")));
    EXPECT_NE(dry.out.find("compressed size " + size[1].str() + " of at most 40960"),
              std::string::npos)
        << dry.out;
}

} // namespace
