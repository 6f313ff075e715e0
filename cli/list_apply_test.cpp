// What `list` prints, `apply` takes back: the round trip writes the image
// byte for byte, on the sample image and on images of other seeds.
#include "cli/test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// A list line whose value only its own image takes back.
bool kept_only(const std::string& line) {
    // The value is the text after the last tab. Five characters are four hex digits and the "h":
    // "1000h" is held back, while "FFFh", with four characters, passes.
    const std::string value = line.substr(line.rfind('\t') + 1);
    return value == "???" || (line.rfind("mem_window.", 0) == 0 && value.size() == 5);
}

class list_apply : public ::testing::TestWithParam<int> {};

TEST_P(list_apply, the_list_applied_to_its_image_writes_it_byte_for_byte) {
    scratch_dir dir;
    const std::string image = dir / "source.rom", list_file = dir / "settings.txt";
    // Seed 0 passes no option, so that case runs on the plain sample image.
    const bytes source =
        make_sample(image, GetParam() ? "--seed " + std::to_string(GetParam()) : "");
    cli_run list = run_cli({"list", image});
    ASSERT_EQ(list.status, 0) << list.err;
    // The temporary stream is closed at the end of this statement, so the list is complete on disk
    // before apply opens it.
    std::ofstream(list_file) << list.out;

    cli_run from_file = run_cli({"apply", image, dir / "a.rom", list_file});
    ASSERT_EQ(from_file.status, 0) << from_file.err;
    EXPECT_EQ(read_all(dir / "a.rom"), source);
    // The name "-" makes apply read the same list from standard input; both ways must give the
    // source's bytes.
    cli_run from_stdin = run_cli({"apply", image, dir / "b.rom", "-"}, list.out);
    ASSERT_EQ(from_stdin.status, 0) << from_stdin.err;
    EXPECT_EQ(read_all(dir / "b.rom"), source);
    EXPECT_EQ(run_cli({"diff", image, dir / "a.rom"}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(seeds, list_apply, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

TEST(list_apply, a_list_of_one_image_makes_another_one_its_equal) {
    scratch_dir dir;
    make_sample(dir / "a.rom", "--seed 11");
    make_sample(dir / "b.rom", "--seed 12");
    ASSERT_EQ(run_cli({"diff", dir / "a.rom", dir / "b.rom"}).status, 1);
    // A value that names no option ("???") and a number wider than the page's
    // digits are taken only where they stand already: those lines are left
    // out, and only their keys may still differ.
    std::istringstream all(run_cli({"list", dir / "a.rom"}).out);
    std::string named;
    for (std::string line; std::getline(all, line);)
        if (!kept_only(line)) named += line + "\n";
    EXPECT_EQ(run_cli({"apply", dir / "b.rom", dir / "c.rom", "-"}, all.str()).status, 3);
    cli_run apply = run_cli({"apply", dir / "b.rom", dir / "c.rom", "-"}, named);
    ASSERT_EQ(apply.status, 0) << apply.err;
    std::istringstream diff(run_cli({"diff", dir / "a.rom", dir / "c.rom"}).out);
    int differing = 0;
    for (std::string line; std::getline(diff, line); ++differing) {
        if (line.rfind("logo\tmodule\t", 0) == 0 || line.rfind("video\tmodule\t", 0) == 0)
            continue; // the seeds' modules differ too
        EXPECT_TRUE(kept_only(line.substr(0, line.rfind('\t'))) ||
                    line.find(" (raw ") != std::string::npos) // "???", "! Invalid !"
            << line;
    }
    EXPECT_GT(differing, 0) << "seeds 11 and 12 have such values";
}

TEST(list_json, the_same_settings_as_the_list_with_raw_values_and_options) {
    scratch_dir dir;
    make_sample(dir / "a.rom", "--seed 3");
    cli_run json = run_cli({"list", dir / "a.rom", "--json"});
    ASSERT_EQ(json.status, 0);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["image"], dir / "a.rom");
    std::istringstream list(run_cli({"list", dir / "a.rom"}).out);
    // Counts the list's lines and indexes the JSON entries alongside; the comparison after the
    // loop catches entries beyond the last line.
    size_t i = 0;
    for (std::string line; std::getline(list, line); ++i) {
        ASSERT_LT(i, doc["settings"].size());
        const nlohmann::json& s = doc["settings"][i];
        const std::string joined =
            s["key"].get<std::string>() + "\t" + s["page"].get<std::string>() + "\t" +
            s["label"].get<std::string>() + "\t" + s["value"].get<std::string>();
        EXPECT_EQ(joined, line);
        // On two booleans, != holds when exactly one is true: an entry has options or hex_digits,
        // not both and not neither.
        EXPECT_TRUE(s.contains("options") != s.contains("hex_digits")) << line;
        EXPECT_TRUE(s["raw"].is_number_unsigned());
    }
    EXPECT_EQ(i, doc["settings"].size());
    const nlohmann::json& first = doc["settings"][0];
    EXPECT_EQ(first["key"], "diskette_a");
    EXPECT_EQ(first["options"].size(), 6u);
}

} // namespace
