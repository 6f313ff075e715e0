// The seven setup pages: for each, the constant table of field records that the
// form engine draws and edits, in visiting order. Every option and hex field is
// bound to its value in `settings_values`; text fields have none. Rows and
// columns count inside the page window's border. On the two-column pages the
// whole left column comes first in the table, then the right one.
#pragma once

#include "settings/field_record.h"

constexpr int main_field_count = 14;
constexpr int advanced_field_count = 15;
constexpr int io_devices_field_count = 18;
constexpr int pci_field_count = 29;
constexpr int memory_windows_field_count = 20;
constexpr int io_windows_field_count = 28;
constexpr int debug_field_count = 9;

extern const field_record main_fields[main_field_count];
extern const field_record advanced_fields[advanced_field_count];
extern const field_record io_devices_fields[io_devices_field_count];
extern const field_record pci_fields[pci_field_count];
extern const field_record memory_windows_fields[memory_windows_field_count];
extern const field_record io_windows_fields[io_windows_field_count];
extern const field_record debug_fields[debug_field_count];

constexpr int setup_page_count = 7;

// In the order of the menu bar.
extern const setup_page setup_pages[setup_page_count];
