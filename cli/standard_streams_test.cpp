// "-" for IMAGE is standard input, for OUT and extract's output standard
// output: each command that takes it gives the bytes and status it gives on
// files; a file named "-" is "./-".
#include "cli/test_support.h"

#include <gtest/gtest.h>

namespace {

std::string text_of(const bytes& b) {
    return std::string(b.begin(), b.end());
}

struct stream_case {
    const char* what;
    std::vector<std::string> with_files; // "OUT" is a file written, compared
    std::vector<std::string> with_streams;
    bool image_on_stdin; // else the changes file
    bool output_on_stdout;
};

TEST(standard_streams, each_command_gives_on_streams_what_it_gives_on_files) {
    scratch_dir dir;
    const std::string image = dir / "s.img", other = dir / "o.img", out = dir / "out";
    const bytes source = make_sample(image);
    make_sample(other, "--seed 4");
    std::ofstream(dir / "changes.txt") << "numlock = On\nsummary_screen = Enabled\n";
    std::ofstream(dir / "logo.bin", std::ios::binary) << std::string(3000, 'L');
    const std::string changes = dir / "changes.txt", logo = dir / "logo.bin";
    const std::vector<stream_case> cases = {
        {"list", {"list", image}, {"list", "-"}, true, false},
        {"get", {"get", image, "numlock"}, {"get", "-", "numlock"}, true, false},
        {"set", {"set", image, out, "numlock=On"}, {"set", "-", "-", "numlock=On"}, true, true},
        {"apply", {"apply", image, out, changes}, {"apply", "-", "-", changes}, true, true},
        {"apply FILE -", {"apply", image, out, changes}, {"apply", image, "-", "-"}, false, true},
        {"diff", {"diff", image, other}, {"diff", "-", other}, true, false},
        {"modules", {"modules", image}, {"modules", "-"}, true, false},
        {"extract", {"extract", "logo", image, out}, {"extract", "logo", "-", "-"}, true, true},
        {"logo", {"logo", image, out, logo}, {"logo", "-", "-", logo}, true, true},
        {"video", {"video", image, out, logo}, {"video", "-", "-", logo}, true, true},
        {"check", {"check", image}, {"check", "-"}, true, false},
    };
    for (const stream_case& c : cases) {
        std::filesystem::remove(out);
        cli_run files = run_cli(c.with_files);
        const std::string expected = c.output_on_stdout ? text_of(read_all(out)) : files.out;
        std::ifstream changes_in(changes);
        const std::string input = c.image_on_stdin
                                      ? text_of(source)
                                      : std::string(std::istreambuf_iterator<char>(changes_in), {});
        cli_run streams = run_cli(c.with_streams, input);
        EXPECT_EQ(streams.status, files.status) << c.what << ": " << streams.err;
        EXPECT_EQ(streams.err, files.err) << c.what;
        EXPECT_TRUE(streams.out == expected) << c.what << ": " << streams.out.size() << " bytes";
    }
}

TEST(standard_streams, a_file_named_dash_is_dot_slash_dash_and_stdin_serves_once) {
    scratch_dir dir;
    const bytes source = make_sample(dir / "-");
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    cli_run named = run_cli({"set", "./-", "./-.new", "numlock=On"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(run_cli({"get", "./-.new", "numlock"}).out, "On\n");
    cli_run both =
        run_cli({"apply", "-", "out.img", "-"}, std::string(source.begin(), source.end()));
    EXPECT_EQ(both.status, status_usage);
    EXPECT_EQ(first_line(both.err), "bioscfg: apply: standard input cannot be both IMAGE and FILE");
    cli_run in_place = run_cli({"set", "--in-place", "-", "numlock=On"},
                               std::string(source.begin(), source.end()));
    EXPECT_EQ(in_place.status, status_usage);
    EXPECT_EQ(read_all(dir / "-"), source);
    std::filesystem::current_path(back);
}

} // namespace
