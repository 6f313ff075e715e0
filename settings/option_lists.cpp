/*
 * Defines the texts a user can choose from on the setup pages, as plain constant arrays. Field
 * records in pages.cpp point at them, and the position of a text is its meaning: inserting or
 * reordering texts changes what an already stored value shows. A list whose length changes needs
 * the same change in its extern declaration, or the two no longer agree and the compiler rejects
 * them.
 */
#include "settings/option_lists.h"

// clang-format off
const char* const opts_diskette[] = {
    "NONE", "360 KB", "1.2 MB", "720 KB", "1.44 MB", "2.88 MB", nullptr,
};
const char* const opts_none_auto[] = {"NONE", "AUTO", nullptr};
const char* const opts_disabled_enabled[] = {"Disabled", "Enabled ", nullptr};
const char* const opts_no_yes[] = {"No", "Yes", nullptr};
const char* const opts_off_on[] = {"Off", "On", nullptr};
const char* const opts_available_reserved[] = {"Available", "Reserved ", nullptr};
const char* const opts_numlock[] = {"Auto", "On", "Off", nullptr};
const char* const opts_rfd[] = {
    "Disabled", "To mem_cs0", "To mem_cs1", "To mem_cs2", "To mem_cs3", nullptr,
};
const char* const opts_mouse[] = {"Disabled", "Enabled ", "Auto Detect", nullptr};
const char* const opts_predelay[] = {
    "Disabled", "3 Seconds", "6 Seconds", "9 Seconds", "12 Seconds", "15 Seconds", "21 Seconds",
    "30 Seconds", nullptr,
};
const char* const opts_remote_baud[] = {
    "115.2K", "57.6K", "38.4K", "28.8K", "19.2K", "14.4K", "9600", "2400", nullptr,
};
const char* const opts_other_dos[] = {"Other", "DOS", nullptr};
const char* const opts_other_win95[] = {"Other", "Win95", nullptr};
const char* const opts_ir_mode[] = {"IrdA", "FIR", nullptr};
const char* const opts_irq5_irq7[] = {"IRQ 5", "IRQ 7", nullptr};
const char* const opts_port_state[] = {"Disabled", "Enabled ", "Auto", "OS Controlled", nullptr};
const char* const opts_irq3_irq4[] = {"IRQ 3", "IRQ 4", nullptr};
const char* const opts_com_base[] = {"3F8", "2F8", "3E8", "2E8", nullptr};
// Not a shortened opts_com_base: index 1 is 3E8 here but 2F8 there, so the two lists cannot stand
// in for each other.
const char* const opts_ir_base[] = {"3F8", "3E8", nullptr};
const char* const opts_lpt_mode[] = {"Output only", "Bi-directional", "EPP", "ECP", nullptr};
const char* const opts_lpt_base[] = {"378", "278", "3BC", nullptr};
const char* const opts_dma1_dma3[] = {"DMA 1", "DMA 3", nullptr};
const char* const opts_ide[] = {"Disabled", "Primary", "Secondary", "Both", nullptr};
const char* const opts_primary_secondary[] = {"Primary", "Secondary", nullptr};
const char* const opts_fdc[] = {"Disabled", "Enabled ", "Auto", nullptr};
// From 3 on, the index equals the IRQ number: index 9 is "9" and index 15 is "15". The "! Invalid
// !" texts at 2, 8 and 13 hold that alignment; removing one would shift the numbers after it.
const char* const opts_pci_irq[] = {
    "Disabled", "Auto Select", "! Invalid !", "3", "4", "5", "6", "7", "! Invalid !", "9", "10",
    "11", "12", "! Invalid !", "14", "15", nullptr,
};
const char* const opts_connection[] = {"Direct", "Via modem", nullptr};
const char* const opts_flow[] = {"None", "XON/XOFF", "CTS/RTS", nullptr};
const char* const opts_terminal[] = {"PC ANSI", "VT100", nullptr};
// Speeds rise here but fall in opts_remote_baud: "115.2K" is index 7 in this list and 0 in that
// one.
const char* const opts_console_baud[] = {
    "300", "1200", "2400", "9600", "19.2K", "38.4K", "57.6K", "115.2K", nullptr,
};
const char* const opts_com_select[] = {"Disabled", "On-board COM A", "On-board COM B", nullptr};
const char* const opts_width_8_16[] = {"8-bits ", "16-bits", nullptr};
// The reverse of opts_width_8_16: index 0 means 16 bits here and 8 bits there.
const char* const opts_width_16_8[] = {"16-bits", "8-bits ", nullptr};
const char* const opts_access[] = {"Read/Write", "Read-only ", nullptr};
// The text is one more than the index, so 0 shows "1" and 15 shows "16".
const char* const opts_size[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", nullptr,
};
const char* const opts_level[] = {"Active Low ", "Active High", nullptr};
const char* const opts_boot_order[] = {"Floppy Disk", "Hard Disk", nullptr};
const char* const opts_post_baud[] = {
    "1200", "2400", "9600", "19.2K", "38.4K", "57.6K", "115.2K", nullptr,
};
// clang-format on
