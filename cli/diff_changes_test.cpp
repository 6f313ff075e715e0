// diff, diff --json, diff --changes and list --changed-from against apply:
// what they print, replayed on the first image, writes the second byte for
// byte, on images of several seeds.
#include "cli/test_support.h"

#include "settings/field_text.h"
#include "settings/setting_keys.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

namespace {

void write_all(const std::string& path, const bytes& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
}

// KEY=VALUE for about a third of the keys, each a value its field takes.
std::vector<std::string> drawn_changes(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::string> changes;
    for (const setting_key& key : setting_keys()) {
        if (random() % 3) continue;
        std::string value;
        if (key.field->kind == hex_field) {
            char text[16];
            std::snprintf(text, sizeof text, "%X",
                          unsigned(random() % (1u << 4 * key.page->hex_digits)));
            value = text;
        } else {
            value = std::string(
                without_padding(key.field->options[random() % option_count(key.field->options)]));
        }
        changes.push_back(key.key + "=" + value);
    }
    return changes;
}

int lines_of(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class diff_round_trip : public testing::TestWithParam<uint32_t> {};

TEST_P(diff_round_trip, diff_changes_and_changed_from_applied_write_the_second_image) {
    scratch_dir dir;
    const std::string a = dir / "a.rom", b = dir / "b.rom";
    make_sample(a,
                GetParam() % 2 ? "" : "--seed " + std::to_string(GetParam())); // seeds draw "???"
    std::vector<std::string> set = {"set", a, b};
    for (const std::string& change : drawn_changes(GetParam()))
        set.push_back(change);
    ASSERT_EQ(run_cli(set).status, 0);
    const bytes wanted = read_all(b);

    const cli_run diff = run_cli({"diff", a, b});
    ASSERT_EQ(diff.status, 1);
    const cli_run changes = run_cli({"diff", "--changes", a, b});
    EXPECT_EQ(changes.status, 1);
    EXPECT_EQ(lines_of(changes.out), lines_of(diff.out));
    ASSERT_EQ(run_cli({"apply", a, dir / "from-diff.rom", "-"}, changes.out).status, 0);
    EXPECT_EQ(read_all(dir / "from-diff.rom"), wanted);

    const cli_run profile = run_cli({"list", b, "--changed-from", a});
    ASSERT_EQ(profile.status, 0);
    EXPECT_EQ(profile.out, changes.out);
    ASSERT_EQ(run_cli({"apply", a, dir / "from-profile.rom", "-"}, profile.out).status, 0);
    EXPECT_EQ(read_all(dir / "from-profile.rom"), wanted);

    // --json: the same settings, each with both values and both raw numbers.
    const cli_run json = run_cli({"diff", "--json", a, b});
    EXPECT_EQ(json.status, 1);
    const auto document = nlohmann::json::parse(json.out);
    ASSERT_EQ(static_cast<int>(document["settings"].size()), lines_of(diff.out));
    EXPECT_TRUE(document["modules"].empty());
    std::istringstream lines(diff.out);
    for (const auto& s : document["settings"]) {
        std::string line;
        std::getline(lines, line);
        const std::string columns = s["key"].get<std::string>() + "\t" +
                                    s["page"].get<std::string>() + "\t" +
                                    s["label"].get<std::string>() + "\t";
        EXPECT_EQ(line.rfind(columns + s["value_a"].get<std::string>(), 0), 0u) << line;
        EXPECT_NE(s["raw_a"], s["raw_b"]);
        const cli_run got = run_cli({"get", b, s["key"].get<std::string>()});
        EXPECT_EQ(got.out, s["value_b"].get<std::string>() + "\n");
    }
    EXPECT_EQ(run_cli({"diff", b, dir / "from-profile.rom"}).out, "");
}

INSTANTIATE_TEST_SUITE_P(seeds, diff_round_trip, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// A seeded image holds values apply cannot write into another ("???", hex
// wider than the page): those are comments, and all the rest comes across.
TEST(diff_changes, values_apply_cannot_write_are_comments_and_the_rest_comes_across) {
    scratch_dir dir;
    const std::string stock = dir / "stock.rom", board = dir / "board.rom";
    make_sample(stock);
    make_sample(board, "--seed 7");
    const cli_run profile = run_cli({"list", board, "--changed-from", stock});
    ASSERT_EQ(profile.status, 0);
    std::set<std::string> commented;
    std::istringstream lines(profile.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("# ", 0) == 0) commented.insert(line.substr(2, line.find(':') - 2));
    ASSERT_FALSE(commented.empty()) << profile.out;
    ASSERT_EQ(run_cli({"apply", stock, dir / "out.rom", "-"}, profile.out).status, 0);
    const cli_run left = run_cli({"diff", "--json", dir / "out.rom", board});
    std::set<std::string> differing;
    const auto document = nlohmann::json::parse(left.out);
    for (const auto& s : document["settings"])
        differing.insert(s["key"].get<std::string>());
    EXPECT_EQ(differing, commented);
}

TEST(diff_modules, a_new_logo_or_another_header_is_a_line_naming_the_module) {
    scratch_dir dir;
    const std::string a = dir / "a.rom";
    bytes image = make_sample(a);
    bytes logo = image;
    for (size_t i = 27 + 100; i < 27 + 110; ++i) // a changed stream
        logo[i] ^= 0x5A;
    write_all(dir / "logo.rom", logo);
    bytes header = image;
    header[0xB000 + 11] = 0x12; // a carried byte of the video header: same data
    write_all(dir / "header.rom", header);

    const cli_run logo_diff = run_cli({"diff", a, dir / "logo.rom"});
    EXPECT_EQ(logo_diff.status, 1);
    EXPECT_EQ(logo_diff.out,
              "logo\tmodule\t23094 bytes from 6184\t23094 bytes from 6184\tdata differs\n");
    const cli_run header_diff = run_cli({"diff", a, dir / "header.rom"});
    EXPECT_EQ(header_diff.status, 1);
    EXPECT_EQ(header_diff.out,
              "video\tmodule\t32768 bytes from 16200\t32768 bytes from 16200\tsame data\n");
    const auto document =
        nlohmann::json::parse(run_cli({"diff", "--json", a, dir / "logo.rom"}).out);
    EXPECT_TRUE(document["settings"].empty());
    ASSERT_EQ(document["modules"].size(), 1u);
    EXPECT_EQ(document["modules"][0]["area"], "logo");
    EXPECT_EQ(document["modules"][0]["data_differs"], true);
    EXPECT_EQ(run_cli({"diff", "--changes", a, dir / "logo.rom"}).out,
              "# the logo module differs: bioscfg logo places one\n");
    EXPECT_EQ(run_cli({"diff", a, a}).status, 0);
}

TEST(diff_modules, json_and_changes_together_are_a_usage_error) {
    EXPECT_EQ(run_cli({"diff", "--json", "--changes", "a", "b"}).status, 2);
    EXPECT_EQ(run_cli({"list", "a", "--json", "--changed-from", "b"}).status, 2);
}

} // namespace
