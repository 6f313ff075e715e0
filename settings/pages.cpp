#include "settings/pages.h"
#include "settings/state.h"

#include "settings/codec.h"
#include "settings/option_lists.h"

namespace {
constexpr decoded_settings& v = settings::state.settings_values;
}

// Each row: kind, row, label column, value column (0 for text), label,
// option list, the value it edits.
// clang-format off
const field_record main_fields[] = {
    {option_field, 1, 13, 43, "Legacy Diskette A:", opts_diskette, &v.diskette_a},
    {option_field, 2, 13, 43, "Legacy Diskette B:", opts_diskette, &v.diskette_b},
    {option_field, 3, 13, 43, "Primary Master", opts_none_auto, &v.primary_master},
    {option_field, 4, 13, 43, "Primary Slave", opts_none_auto, &v.primary_slave},
    {option_field, 5, 13, 43, "Secondary Master", opts_none_auto, &v.secondary_master},
    {option_field, 6, 13, 43, "Secondary Slave", opts_none_auto, &v.secondary_slave},
    {option_field, 7, 13, 43, "Boot Drive Order", opts_boot_order, &v.boot_drive_order},
    {option_field, 8, 13, 43, "Boot through RFD", opts_no_yes, &v.boot_through_rfd},
    {option_field, 10, 13, 43, "Memory Cache:", opts_disabled_enabled, &v.memory_cache},
    {option_field, 11, 13, 43, "Summary screen:", opts_disabled_enabled, &v.summary_screen},
    {option_field, 12, 13, 43, "Floppy check:", opts_disabled_enabled, &v.floppy_check},
    {option_field, 13, 13, 43, "Hard Disk Pre-delay:", opts_predelay, &v.hd_predelay},
    {option_field, 14, 13, 43, "NumLock:", opts_numlock, &v.numlock},
    {option_field, 15, 13, 43, "Key Click:", opts_disabled_enabled, &v.key_click},
};

// The position in the table is not the screen row: rows 9 and 16 are left blank between groups, so
// advanced_fields[9] stands on row 11 and advanced_fields[14] on row 17. The leading blank of the
// console labels belongs to the text and indents them under the port they depend on. The longest
// labels have 28 characters and end before column 13 + 28 = 41, which leaves two columns free
// before the values at 43. The two baud rate rows need their own lists, as these number the speeds
// in opposite directions.
const field_record advanced_fields[] = {
    {option_field, 1, 13, 43, "USB Host Controller:", opts_disabled_enabled, &v.usb_host},
    {option_field, 2, 13, 43, "USB BIOS Legacy Support:", opts_disabled_enabled, &v.usb_legacy},
    {option_field, 3, 13, 43, "Skip memory test", opts_no_yes, &v.skip_memory_test},
    {option_field, 4, 13, 43, "PS/2 Mouse", opts_mouse, &v.ps2_mouse},
    {option_field, 5, 13, 43, "Onboard RFD", opts_rfd, &v.onboard_rfd},
    {option_field, 6, 13, 43, "Secured Setup Configurations", opts_no_yes, &v.secured_setup},
    {option_field, 7, 13, 43, "Installed O/S:", opts_other_win95, &v.installed_os},
    {option_field, 8, 13, 43, "Large Disk Access Mode:", opts_other_dos, &v.large_disk_mode},
    {option_field, 10, 13, 43, "Console Com Port Address", opts_com_select, &v.console_port},
    {option_field, 11, 13, 43, " Console Baud Rate", opts_console_baud, &v.console_baud},
    {option_field, 12, 13, 43, " ConsoleType", opts_terminal, &v.console_type},
    {option_field, 13, 13, 43, " Console Flow Control", opts_flow, &v.console_flow},
    {option_field, 14, 13, 43, " Console connection:", opts_connection, &v.console_connection},
    {option_field, 15, 13, 43, " Continue C.R. after POST:", opts_off_on, &v.console_after_post},
    {option_field, 17, 13, 43, "Remote Management Baud Rate:", opts_remote_baud, &v.remote_baud},
};

// The indented rows belong to the device above them, so their order carries meaning that the
// labels alone do not: " Base I/O Address:" occurs five times, with four different lists. Both
// serial ports use opts_com_base, while infrared, parallel and floppy each have their own. All
// lists have the same pointer type in a record, so a mixed-up one still compiles and merely shows
// the wrong text for a stored index. The floppy controller uses opts_fdc because, unlike the
// ports, it offers no "OS Controlled".
const field_record io_devices_fields[] = {
    {option_field, 1, 13, 43, "Serial Port A:", opts_port_state, &v.serial_a},
    {option_field, 2, 13, 43, " Base I/O Address:", opts_com_base, &v.serial_a_base},
    {option_field, 3, 13, 43, " Interrupt:", opts_irq3_irq4, &v.serial_a_irq},
    {option_field, 4, 13, 43, "Serial Port B:", opts_port_state, &v.serial_b},
    {option_field, 5, 13, 43, " Base I/O Address:", opts_com_base, &v.serial_b_base},
    {option_field, 6, 13, 43, " Interrupt:", opts_irq3_irq4, &v.serial_b_irq},
    {option_field, 7, 13, 43, "Infrared Port:", opts_port_state, &v.infrared},
    {option_field, 8, 13, 43, " Mode:", opts_ir_mode, &v.infrared_mode},
    {option_field, 9, 13, 43, " Base I/O Address:", opts_ir_base, &v.infrared_base},
    {option_field, 10, 13, 43, " Interrupt:", opts_irq3_irq4, &v.infrared_irq},
    {option_field, 11, 13, 43, "Parallel Port:", opts_port_state, &v.parallel},
    {option_field, 12, 13, 43, " Mode:", opts_lpt_mode, &v.parallel_mode},
    {option_field, 13, 13, 43, " Base I/O Address:", opts_lpt_base, &v.parallel_base},
    {option_field, 14, 13, 43, " Interrupt:", opts_irq5_irq7, &v.parallel_irq},
    {option_field, 15, 13, 43, " DMA channel:", opts_dma1_dma3, &v.parallel_dma},
    {option_field, 16, 13, 43, "Floppy disk controller:", opts_fdc, &v.fdc},
    {option_field, 17, 13, 43, " Base I/O Address:", opts_primary_secondary, &v.fdc_base},
    {option_field, 18, 13, 43, "Local Bus IDE adapter:", opts_ide, &v.ide_adapter},
};

// Five full-width rows come first, then twelve rows on the left and twelve on the right, both on
// screen rows 7 to 18. Entry 16 is thus "DMA 3:" on row 18, and entry 17 jumps back up to row 7.
// Subscripts of reserve_irq, reserve_dma and pci_irq_line are the hardware numbers themselves, so
// some elements have no row. reserve_mem counts in steps of 0x400 from C800: element 3 is C800 + 3
// * 0x400 = D400. Values start at 46 because the first label, 30 characters from column 13, would
// touch a value at 43.
const field_record pci_fields[] = {
    {option_field, 1, 13, 46, "ISA graphics device installed:", opts_no_yes, &v.isa_graphics},
    {option_field, 2, 13, 46, "PCI IRQ line 1:", opts_pci_irq, &v.pci_irq_line[1]},
    {option_field, 3, 13, 46, "PCI IRQ line 2:", opts_pci_irq, &v.pci_irq_line[2]},
    {option_field, 4, 13, 46, "PCI IRQ line 3:", opts_pci_irq, &v.pci_irq_line[3]},
    {option_field, 5, 13, 46, "PCI IRQ line 4:", opts_pci_irq, &v.pci_irq_line[4]},
    {option_field, 7, 3, 18, "C800 - CBFF:", opts_available_reserved, &v.reserve_mem[0]},
    {option_field, 8, 3, 18, "CC00 - CFFF:", opts_available_reserved, &v.reserve_mem[1]},
    {option_field, 9, 3, 18, "D000 - D3FF:", opts_available_reserved, &v.reserve_mem[2]},
    {option_field, 10, 3, 18, "IRQ 3:", opts_available_reserved, &v.reserve_irq[3]},
    {option_field, 11, 3, 18, "IRQ 4:", opts_available_reserved, &v.reserve_irq[4]},
    {option_field, 12, 3, 18, "IRQ 5:", opts_available_reserved, &v.reserve_irq[5]},
    {option_field, 13, 3, 18, "IRQ 7:", opts_available_reserved, &v.reserve_irq[7]},
    {option_field, 14, 3, 18, "IRQ 9:", opts_available_reserved, &v.reserve_irq[9]},
    {option_field, 15, 3, 18, "DMA 0:", opts_available_reserved, &v.reserve_dma[0]},
    {option_field, 16, 3, 18, "DMA 1:", opts_available_reserved, &v.reserve_dma[1]},
    {option_field, 17, 3, 18, "DMA 2:", opts_available_reserved, &v.reserve_dma[2]},
    {option_field, 18, 3, 18, "DMA 3:", opts_available_reserved, &v.reserve_dma[3]},
    {option_field, 7, 38, 53, "D400 - D7FF:", opts_available_reserved, &v.reserve_mem[3]},
    {option_field, 8, 38, 53, "D800 - DBFF:", opts_available_reserved, &v.reserve_mem[4]},
    {option_field, 9, 38, 53, "DC00 - DFFF:", opts_available_reserved, &v.reserve_mem[5]},
    {option_field, 10, 38, 53, "IRQ 10:", opts_available_reserved, &v.reserve_irq[10]},
    {option_field, 11, 38, 53, "IRQ 11:", opts_available_reserved, &v.reserve_irq[11]},
    {option_field, 12, 38, 53, "IRQ 12:", opts_available_reserved, &v.reserve_irq[12]},
    {option_field, 13, 38, 53, "IRQ 14:", opts_available_reserved, &v.reserve_irq[14]},
    {option_field, 14, 38, 53, "IRQ 15:", opts_available_reserved, &v.reserve_irq[15]},
    {option_field, 15, 38, 53, "DMA 4:", opts_available_reserved, &v.reserve_dma[4]},
    {option_field, 16, 38, 53, "DMA 5:", opts_available_reserved, &v.reserve_dma[5]},
    {option_field, 17, 38, 53, "DMA 6:", opts_available_reserved, &v.reserve_dma[6]},
    {option_field, 18, 38, 53, "DMA 7:", opts_available_reserved, &v.reserve_dma[7]},
};

// Four blocks of five entries, a heading, three hex numbers and a width, so window n starts at
// entry 5 * n and the heading of mem_cs3 is entry 15. Windows 0 and 1 fill the left column; 2 and
// 3 repeat their rows 35 columns further right, 3 becoming 38 and 22 becoming 57. Hex records
// carry no digit count of their own: it comes from the page's entry in setup_pages, 3 here, which
// allows values up to 0xFFF. Headings have neither list nor value, so code walking the table must
// look at the kind before using either pointer.
const field_record memory_windows_fields[] = {
    {text_field, 1, 3, 0, "Memory Window - mem_cs0", nullptr, nullptr},
    {hex_field, 2, 3, 22, "  Window Size:", nullptr, &v.mem_window[0].size},
    {hex_field, 3, 3, 22, "  Window Base:", nullptr, &v.mem_window[0].base},
    {hex_field, 4, 3, 22, "  Window Page:", nullptr, &v.mem_window[0].page},
    {option_field, 5, 3, 22, "  Data width:", opts_width_16_8, &v.mem_window[0].width},
    {text_field, 8, 3, 0, "Memory Window - mem_cs1", nullptr, nullptr},
    {hex_field, 9, 3, 22, "  Window Size:", nullptr, &v.mem_window[1].size},
    {hex_field, 10, 3, 22, "  Window Base:", nullptr, &v.mem_window[1].base},
    {hex_field, 11, 3, 22, "  Window Page:", nullptr, &v.mem_window[1].page},
    {option_field, 12, 3, 22, "  Data width:", opts_width_16_8, &v.mem_window[1].width},
    {text_field, 1, 38, 0, "Memory Window - mem_cs2", nullptr, nullptr},
    {hex_field, 2, 38, 57, "  Window Size:", nullptr, &v.mem_window[2].size},
    {hex_field, 3, 38, 57, "  Window Base:", nullptr, &v.mem_window[2].base},
    {hex_field, 4, 38, 57, "  Window Page:", nullptr, &v.mem_window[2].page},
    {option_field, 5, 38, 57, "  Data width:", opts_width_16_8, &v.mem_window[2].width},
    {text_field, 8, 38, 0, "Memory Window - mem_cs3", nullptr, nullptr},
    {hex_field, 9, 38, 57, "  Window Size:", nullptr, &v.mem_window[3].size},
    {hex_field, 10, 38, 57, "  Window Base:", nullptr, &v.mem_window[3].base},
    {hex_field, 11, 38, 57, "  Window Page:", nullptr, &v.mem_window[3].page},
    {option_field, 12, 38, 57, "  Data width:", opts_width_16_8, &v.mem_window[3].width},
};

// Blocks of seven entries, so window n starts at entry 7 * n; entry 25 = 21 + 4 is the data width
// of io_cs3. The base address is the one hex number in a block, and the page's 4 digits let it
// reach 0xFFFF. The width list is opts_width_8_16, the opposite order from the memory windows: a
// stored 0 means 8 bits here and 16 bits there. The window size is also an index, not the size
// itself, so 0 is shown as "1".
const field_record io_windows_fields[] = {
    {text_field, 1, 3, 0, "I/O Window - io_cs0", nullptr, nullptr},
    {option_field, 2, 3, 22, "  Window State:", opts_disabled_enabled, &v.io_window[0].state},
    {hex_field, 3, 3, 22, "  Base Address:", nullptr, &v.io_window[0].base},
    {option_field, 4, 3, 22, "  Rd/Wrt Control:", opts_access, &v.io_window[0].access},
    {option_field, 5, 3, 22, "  Data width:", opts_width_8_16, &v.io_window[0].width},
    {option_field, 6, 3, 22, "  Active Level:", opts_level, &v.io_window[0].level},
    {option_field, 7, 3, 22, "  Window Size:", opts_size, &v.io_window[0].size},
    {text_field, 9, 3, 0, "I/O Window - io_cs1", nullptr, nullptr},
    {option_field, 10, 3, 22, "  Window State:", opts_disabled_enabled, &v.io_window[1].state},
    {hex_field, 11, 3, 22, "  Base Address:", nullptr, &v.io_window[1].base},
    {option_field, 12, 3, 22, "  Rd/Wrt Control:", opts_access, &v.io_window[1].access},
    {option_field, 13, 3, 22, "  Data width:", opts_width_8_16, &v.io_window[1].width},
    {option_field, 14, 3, 22, "  Active Level:", opts_level, &v.io_window[1].level},
    {option_field, 15, 3, 22, "  Window Size:", opts_size, &v.io_window[1].size},
    {text_field, 1, 38, 0, "I/O Window - io_cs2", nullptr, nullptr},
    {option_field, 2, 38, 57, "  Window State:", opts_disabled_enabled, &v.io_window[2].state},
    {hex_field, 3, 38, 57, "  Base Address:", nullptr, &v.io_window[2].base},
    {option_field, 4, 38, 57, "  Rd/Wrt Control:", opts_access, &v.io_window[2].access},
    {option_field, 5, 38, 57, "  Data width:", opts_width_8_16, &v.io_window[2].width},
    {option_field, 6, 38, 57, "  Active Level:", opts_level, &v.io_window[2].level},
    {option_field, 7, 38, 57, "  Window Size:", opts_size, &v.io_window[2].size},
    {text_field, 9, 38, 0, "I/O Window - io_cs3", nullptr, nullptr},
    {option_field, 10, 38, 57, "  Window State:", opts_disabled_enabled, &v.io_window[3].state},
    {hex_field, 11, 38, 57, "  Base Address:", nullptr, &v.io_window[3].base},
    {option_field, 12, 38, 57, "  Rd/Wrt Control:", opts_access, &v.io_window[3].access},
    {option_field, 13, 38, 57, "  Data width:", opts_width_8_16, &v.io_window[3].width},
    {option_field, 14, 38, 57, "  Active Level:", opts_level, &v.io_window[3].level},
    {option_field, 15, 38, 57, "  Window Size:", opts_size, &v.io_window[3].size},
};

// The text rows above and below the three choices are only shown, so entries 4 to 6 are the
// editable ones. post_port and the console_port of the Advanced page are separate values over the
// same list, so equal indices mean the same port, which is the case the warning is about. Baud
// rates are not comparable in that way: opts_post_baud has no "300", so "9600" is index 2 here and
// 3 in opts_console_baud. The blank ending the text on row 14 is part of it and is checked by the
// tests.
const field_record debug_fields[] = {
    {text_field, 1, 22, 0, "DEBUG POST CODE CONFIGURATION", nullptr, nullptr},
    {text_field, 3, 11, 0, "This feature should be enabled for debugging only.", nullptr, nullptr},
    {text_field, 5, 15, 0, "DO NOT select the same port for Post codes", nullptr, nullptr},
    {text_field, 6, 15, 0, "that is used for console redirection!", nullptr, nullptr},
    {option_field, 9, 20, 39, "POST Code Port:", opts_com_select, &v.post_port},
    {option_field, 10, 20, 39, "  Baud Rate:", opts_post_baud, &v.post_baud},
    {option_field, 11, 20, 39, "  Base Address:", opts_com_base, &v.post_base},
    {text_field, 14, 14, 0, "Port selected for Post Codes should be set to ", nullptr, nullptr},
    {text_field, 15, 14, 0, "OS Controlled to avoid configuration conflicts.", nullptr, nullptr},
};
// clang-format on

const setup_page setup_pages[setup_page_count] = {
    {"Main", main_fields, main_field_count, 1, 0},
    {"Advanced", advanced_fields, advanced_field_count, 1, 0},
    {"IO Devices", io_devices_fields, io_devices_field_count, 1, 0},
    {"PCI", pci_fields, pci_field_count, 0, 0},
    {"Memory Windows", memory_windows_fields, memory_windows_field_count, 0, 3},
    {"IO Windows", io_windows_fields, io_windows_field_count, 0, 4},
    {"Debug", debug_fields, debug_field_count, 1, 0},
};
