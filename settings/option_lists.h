// The option lists of the setup pages: constant texts in index order, each
// ended by nullptr. The index of the chosen text is the value kept in
// `settings_values`. Several texts carry a trailing blank so that they are as
// long as the other text of their list. One list serves every field naming it.
#pragma once

// Declared with their length (entries + the ending nullptr) so that callers
// and tests can take std::size.
extern const char* const opts_diskette[7];
extern const char* const opts_none_auto[3];
extern const char* const opts_disabled_enabled[3];
extern const char* const opts_no_yes[3];
extern const char* const opts_off_on[3];
extern const char* const opts_available_reserved[3];
extern const char* const opts_numlock[4];
extern const char* const opts_rfd[6];
extern const char* const opts_mouse[4];
extern const char* const opts_predelay[9];
extern const char* const opts_remote_baud[9];
extern const char* const opts_other_dos[3];
extern const char* const opts_other_win95[3];
extern const char* const opts_ir_mode[3];
extern const char* const opts_irq5_irq7[3];
extern const char* const opts_port_state[5];
extern const char* const opts_irq3_irq4[3];
extern const char* const opts_com_base[5];
extern const char* const opts_ir_base[3];
extern const char* const opts_lpt_mode[5];
extern const char* const opts_lpt_base[4];
extern const char* const opts_dma1_dma3[3];
extern const char* const opts_ide[5];
extern const char* const opts_primary_secondary[3];
extern const char* const opts_fdc[4];
extern const char* const opts_pci_irq[17];
extern const char* const opts_connection[3];
extern const char* const opts_flow[4];
extern const char* const opts_terminal[3];
extern const char* const opts_console_baud[9];
extern const char* const opts_com_select[4];
extern const char* const opts_width_8_16[3];
extern const char* const opts_width_16_8[3];
extern const char* const opts_access[3];
extern const char* const opts_size[17];
extern const char* const opts_level[3];
extern const char* const opts_boot_order[3];
extern const char* const opts_post_baud[8];
