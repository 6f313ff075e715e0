// bioscfg check: the sample and images bioscfg's placements and edits make
// are sound; each kind of damage gives status 7 and a line that names it.
#include "cli/test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace {

constexpr size_t block_at = 0x3C010, video_at = 0xB000;

void write_all(const std::string& path, const bytes& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
}

void put_le32(bytes& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<std::string> problem_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);)
        if (line.find("\tproblem\t") != std::string::npos) lines.push_back(line);
    return lines;
}

TEST(check, the_sample_holds_and_its_modules_are_this_builders) {
    scratch_dir dir;
    make_sample(dir / "sample.rom");
    const cli_run run = run_cli({"check", dir / "sample.rom"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "settings\tok\tblock at 0x3C010\n"
                       "logo\tok\texact -lh5-, 23094 bytes from 6184, made by this builder\n"
                       "video\tok\texact -lh5-, 32768 bytes from 16200, made by this builder\n");
    EXPECT_EQ(run.err, "");
}

TEST(check, images_that_set_logo_and_video_write_hold) {
    scratch_dir dir;
    make_sample(dir / "sample.rom");
    bytes picture(30000);
    for (size_t i = 0; i < picture.size(); i++)
        picture[i] = static_cast<uint8_t>(i % 320 < 160 ? i / 960 : 0x55);
    write_all(dir / "pic.bmp", picture);
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path); // the builder's module file is made here
    EXPECT_EQ(run_cli({"set", "sample.rom", "a.rom", "numlock=Off", "io_window.1.base=2F8"}).status,
              0);
    EXPECT_EQ(run_cli({"logo", "a.rom", "b.rom", "pic.bmp"}).status, 0);
    EXPECT_EQ(run_cli({"video", "b.rom", "c.rom", "pic.bmp"}).status, 0);
    std::filesystem::current_path(cwd);
    const cli_run run = run_cli({"check", dir / "c.rom"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("logo\tok\texact -lh5-, 30000 bytes from"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("video\tok\texact -lh5-, 30000 bytes from"), std::string::npos)
        << run.out;
}

// A module of another -lh5- encoder: "A" with a distance code of class 5 that
// no item uses, where the compressor writes class 0. Exact, and no problem.
TEST(check, another_encoders_exact_stream_holds_but_is_not_this_builders) {
    scratch_dir dir;
    bytes image = make_sample(dir / "sample.rom");
    const bytes data = {0x01, 0, 0, 0, 0x00, 0x01, 0x00, 0x00, 0x04, 0x10, 0x50, 0x00};
    put_le32(image, 15, 1);
    put_le32(image, 19, static_cast<uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), image.begin() + 27);
    write_all(dir / "other.rom", image);
    const cli_run run = run_cli({"check", "--json", dir / "other.rom"});
    EXPECT_EQ(run.status, 0) << run.out;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["ok"], true);
    EXPECT_EQ(document["findings"][1]["what"], "logo");
    EXPECT_EQ(document["findings"][1]["made_by_this_builder"], false);
    EXPECT_EQ(document["findings"][1]["expanded_size"], 1);
    EXPECT_EQ(document["findings"][2]["made_by_this_builder"], true);
}

struct damage {
    const char* name;
    const char* sample_options;
    std::function<void(bytes&)> spoil;
    const char* line; // the problem line, or its start
};

const damage damages[] = {
    {"cut_block", "--block-offset 0x3DFE0", [](bytes& i) { i.resize(0x3DFE0 + 37); },
     "settings\tproblem\tthe settings block at 0x3DFE0 is cut short by the end of the file"},
    {"no_block", "", [](bytes& i) { i.resize(0x30000 + 100); },
     "settings\tproblem\tno settings block (\"BCPOEM\") at or after offset 0x30000"},
    {"unnamed_option", "", [](bytes& i) { i[block_at + 14] |= 0x18; },
     "ps2_mouse\tproblem\tstored value 3 names no option (the page shows \"???\")"},
    {"wide_hex", "", [](bytes& i) { i[block_at + 19] = 0xD0; },
     "mem_window.0.base\tproblem\tstored value D000h is wider than the page's 3 hexadecimal "
     "digits"},
    {"module_type", "", [](bytes& i) { i[10] = 4; }, "logo\tproblem\tmodule type 4, not 5"},
    {"header_length", "", [](bytes& i) { i[video_at + 9] = 26; },
     "video\tproblem\theader length 26, not 27"},
    {"above_the_area", "", [](bytes& i) { put_le32(i, 19, 40961); },
     "logo\tproblem\tcompressed size 40961 is above the area's 40960 bytes"},
    {"changed_bytes", "", [](bytes& i) { i[27 + 6] = 0xFF; },
     "logo\tproblem\tdata not exact -lh5-: byte 6, block 1: the code-length table is larger than "
     "its alphabet"},
    {"closing_byte", "", [](bytes& i) { i[27 + 6184 - 1] = 1; },
     "logo\tproblem\tdata not exact -lh5-: byte 6183: the closing byte is not zero"},
    {"expanded_size", "", [](bytes& i) { put_le32(i, video_at + 15, 32769); },
     "video\tproblem\tthe header's expanded size 32769 is not its data's 32768"},
    {"video_mark", "", [](bytes& i) { i[video_at + 2] = 0; },
     "video\tproblem\tthe header does not begin 00 00 FC FF (the video firmware's mark)"},
};

class check_damaged : public testing::TestWithParam<damage> {};

TEST_P(check_damaged, gives_status_7_and_one_line_naming_the_problem) {
    scratch_dir dir;
    bytes image = make_sample(dir / "sample.rom", GetParam().sample_options);
    GetParam().spoil(image);
    write_all(dir / "bad.rom", image);
    const cli_run run = run_cli({"check", dir / "bad.rom"});
    EXPECT_EQ(run.status, 7);
    const std::vector<std::string> problems = problem_lines(run.out);
    ASSERT_EQ(problems.size(), 1u) << run.out;
    EXPECT_EQ(problems[0].rfind(GetParam().line, 0), 0u) << problems[0];
    EXPECT_EQ(run.err, "");

    const auto document = nlohmann::json::parse(run_cli({"check", "--json", dir / "bad.rom"}).out);
    EXPECT_EQ(document["ok"], false);
    EXPECT_EQ(std::count_if(document["findings"].begin(), document["findings"].end(),
                            [](const auto& f) { return f["ok"] == false; }),
              1);
}

INSTANTIATE_TEST_SUITE_P(table, check_damaged, testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(check, an_image_that_cannot_be_read_is_status_5) {
    scratch_dir dir;
    const cli_run run = run_cli({"check", dir / "missing.rom"});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "");
}

} // namespace
