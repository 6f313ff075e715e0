// The settings of the seven setup pages by name, for bioscfg.
//
// Every option and hex field of the page tables has one key: the name of the
// value it edits as the codec writes it, with an array index as one more
// dotted part ("summary_screen", "pci_irq_line.2", "mem_window.2.page").
// Keys are unique and as stable as the codec's value names. Values that no
// page shows have no key.
//
// May call: the codec and the page tables; the C++ standard library.
#pragma once

#include "settings/field_record.h"
#include "settings/pages.h"

#include <string>
#include <string_view>
#include <vector>

struct setting_key {
    std::string key;
    const setup_page* page;
    const field_record* field; // an option or hex field of `page`
};

// The dotted key of a codec value name: "mem_window[2].page" -> "mem_window.2.page".
std::string key_of_value_name(std::string_view name);

// Every key, in page order (the bar's order, then each page's visiting order).
const std::vector<setting_key>& setting_keys();
// nullptr when no setting has that key.
const setting_key* find_setting_key(std::string_view key);

// The values a key takes as the page shows them, without padding, in list
// order; for a hex field one line that says its range ("0h to FFFh, 3
// hexadecimal digits"). bioscfg prints these, the editor's F1 shows them.
std::vector<std::string> allowed_values(const setting_key& key);
