#include "settings/setting_keys.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/codec.h"

namespace {

TEST(setting_keys, one_unique_key_per_editable_field_in_page_order) {
    std::set<std::string> seen;
    size_t k = 0;
    for (const setup_page& page : setup_pages) {
        for (int i = 0; i < page.count; ++i) {
            if (page.fields[i].kind == text_field) continue;
            // Stops the test before the index below could run past a list that is too short.
            ASSERT_LT(k, setting_keys().size());
            const setting_key& key = setting_keys()[k++];
            EXPECT_EQ(key.page, &page);
            EXPECT_EQ(key.field, &page.fields[i]);
            EXPECT_TRUE(seen.insert(key.key).second) << key.key;
            // Comparing addresses shows that the lookup returns the entry of the one shared list,
            // not a copy.
            EXPECT_EQ(find_setting_key(key.key), &key);
        }
    }
    EXPECT_EQ(k, setting_keys().size());
    // One term per page, text lines left out, so adding or removing an editable field changes its
    // page's term.
    EXPECT_EQ(setting_keys().size(), 119u); // 14 + 15 + 18 + 29 + 16 + 24 + 3
}

TEST(setting_keys, keys_are_the_codecs_value_names_with_dotted_indices) {
    const struct {
        const char* key;
        const uint16_t* value;
    } cases[] = {
        {"summary_screen", &settings::state.settings_values.summary_screen},
        {"diskette_a", &settings::state.settings_values.diskette_a},
        {"serial_a_base", &settings::state.settings_values.serial_a_base},
        {"pci_irq_line.2", &settings::state.settings_values.pci_irq_line[2]},
        {"reserve_irq.15", &settings::state.settings_values.reserve_irq[15]},
        {"mem_window.2.page", &settings::state.settings_values.mem_window[2].page},
        {"mem_window.0.width", &settings::state.settings_values.mem_window[0].width},
        {"io_window.3.base", &settings::state.settings_values.io_window[3].base},
        {"post_baud", &settings::state.settings_values.post_baud},
    };
    for (const auto& c : cases) {
        const setting_key* key = find_setting_key(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->field->value, c.value) << c.key;
    }
    EXPECT_EQ(setting_keys().front().key, "diskette_a");
    EXPECT_EQ(setting_keys().back().key, "post_base");
}

TEST(setting_keys, values_no_page_shows_have_no_key) {
    for (const char* name : {"key_repeat_delay", "hidden_16_4", "mem_window.1.flag13",
                             "hidden_67_0", "", "Summary_Screen", "mem_window[2].page"})
        EXPECT_EQ(find_setting_key(name), nullptr) << name;
    EXPECT_STREQ(settings_value_name(&settings::state.settings_values.key_repeat_rate),
                 "key_repeat_rate");
    EXPECT_EQ(settings_value_name(nullptr), nullptr);
}

} // namespace
