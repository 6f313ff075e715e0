// For every key of the seven pages, on the sample image and on images of
// other seeds: `set` of a value other than the current one writes exactly the
// file the shared save path writes for the same edit made on the field, the
// block's sum stays, nothing outside the block changes, and `diff` names
// that key alone.
#include "cli/test_support.h"
#include "settings/codec.h"
#include "settings/field_text.h"
#include "settings/image.h"
#include "settings/setting_keys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int block_at = 0x3C010; // where the sample tool puts the block

// Reads `image` and returns its block offset, the values decoded.
uint32_t read_block(const std::string& image) {
    FILE* f = open_image(image.c_str(), "rb");
    uint32_t offset = 0;
    EXPECT_EQ(search_settings_block(f, offset), 0);
    EXPECT_EQ(read_settings_block(f, offset), 0);
    std::fclose(f);
    return offset;
}

// The editor's save of `image` with the field's value set to `value`.
bytes saved_with(const std::string& image, const std::string& out, const setting_key& key,
                 uint16_t value) {
    uint32_t offset = read_block(image);
    *key.field->value = value;
    FILE* source = open_image(image.c_str(), "rb");
    output_target target;
    output_file output;
    EXPECT_EQ(check_output_name(out.c_str(), source, target), output_ok);
    EXPECT_EQ(open_output(target, output), 0);
    EXPECT_EQ(write_output(source, offset, output), 0);
    std::fclose(source);
    return read_all(out);
}

// Another value of the field and the text that names it: the next option
// whose text is its own (not shared with the current one or an earlier
// option), or the number plus one within the page's digits.
std::pair<uint16_t, std::string> other_value(const setting_key& key) {
    const field_record& field = *key.field;
    const uint16_t now = *field.value;
    if (field.kind == hex_field) {
        const unsigned max = (1u << 4 * key.page->hex_digits) - 1;
        const uint16_t next = uint16_t(now >= max ? 0 : now + 1);
        return {next, std::string(without_padding(hex_text(next, key.page->hex_digits)))};
    }
    const int count = option_count(field.options);
    const std::string current = option_text(field);
    for (int step = 1; step <= count; ++step) {
        const int i = (now + step) % count;
        bool first_of_its_text = true;
        for (int j = 0; j < i; ++j)
            first_of_its_text &= std::string(field.options[j]) != field.options[i];
        if (first_of_its_text && current != field.options[i])
            return {uint16_t(i), std::string(without_padding(field.options[i]))};
    }
    ADD_FAILURE() << key.key << " has no other value";
    return {now, current};
}

uint8_t sum_of_block(const bytes& image) {
    unsigned sum = 0;
    for (int i = 0; i < settings_block_size; ++i)
        sum += image[block_at + i];
    return uint8_t(sum);
}

class set_every_key : public ::testing::TestWithParam<int> {};

TEST_P(set_every_key, writes_what_the_save_path_writes_for_that_edit) {
    scratch_dir dir;
    const std::string image = dir / "source.rom", by_cli = dir / "cli.rom",
                      by_save = dir / "save.rom";
    const bytes source =
        make_sample(image, GetParam() ? "--seed " + std::to_string(GetParam()) : "");
    for (const setting_key& key : setting_keys()) {
        read_block(image);
        const auto [value, text] = other_value(key);
        cli_run set = run_cli({"set", image, by_cli, key.key + "=" + text});
        ASSERT_EQ(set.status, 0) << key.key << ": " << set.err;
        const bytes expected = saved_with(image, by_save, key, value);
        const bytes written = read_all(by_cli);
        ASSERT_EQ(written, expected) << key.key << " = " << text;
        ASSERT_NE(written, source) << key.key;
        EXPECT_EQ(sum_of_block(written), sum_of_block(source)) << key.key;
        const auto block_end = block_at + settings_block_size;
        EXPECT_TRUE(
            std::equal(written.begin(), written.begin() + block_at, source.begin()) &&
            std::equal(written.begin() + block_end, written.end(), source.begin() + block_end))
            << key.key << " changed bytes outside the block";

        cli_run diff = run_cli({"diff", image, by_cli});
        EXPECT_EQ(diff.status, 1) << key.key;
        EXPECT_EQ(diff.out.rfind(key.key + "\t", 0), 0u) << diff.out;
        EXPECT_EQ(diff.out.find('\n'), diff.out.size() - 1) << "one line: " << diff.out;
    }
    EXPECT_EQ(read_all(image), source) << "the source is never changed";
}

// Seed 0 is the sample image itself.
INSTANTIATE_TEST_SUITE_P(seeds, set_every_key, ::testing::Values(0, 1, 2, 3, 42),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

} // namespace
