// Finding a setting by a text of its label or its bioscfg key.
#include "editor/find.h"
#include "settings/setting_keys.h"

#include <gtest/gtest.h>

namespace {

struct find_case {
    const char* text;
    const char* after; // the key of the setting found before; "" for none
    const char* found; // the key found; "" for none
};

// The key at an index of setting_keys(), "" for -1.
std::string key_at(int index) {
    return index < 0 ? "" : setting_keys()[static_cast<size_t>(index)].key;
}

int index_of(const std::string& key) {
    if (key.empty()) return -1;
    return static_cast<int>(find_setting_key(key) - setting_keys().data());
}

TEST(find_setting, by_label_or_key_ignoring_case_then_the_next) {
    const find_case cases[] = {
        {"Summary", "", "summary_screen"},        // a label, on Main
        {"  usb bios legacy ", "", "usb_legacy"}, // blanks around, case
        {"pci_irq_line.3", "", "pci_irq_line.3"}, // a key
        {"legacy diskette", "", "diskette_a"},    // found twice: A, then B
        {"legacy diskette", "diskette_a", "diskette_b"},
        {"legacy diskette", "diskette_b", "diskette_a"},          // on from the first again
        {"window size", "mem_window.3.size", "io_window.0.size"}, // on the next page
        {"post_b", "", "post_baud"},
        {"Baud Rate", "remote_baud", "post_baud"},
        {"zzz", "", ""}, // nowhere
        {"", "", ""},
        {"I/O Window", "", ""}, // the heading of a window is no setting's label
    };
    for (const find_case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + c.after);
        EXPECT_EQ(key_at(find_setting(c.text, index_of(c.after))), c.found);
    }
}

} // namespace
