// The dialogue with the target's ROM monitor: the download address and the
// signal of the burner program once it has been started.
#pragma once

#include <cstdint>

// Asks "dls" and reads the hexadecimal number after the reply's first ':'.
bool get_dls_address(uint32_t& address);

// After "g": poll cycles of 200 ms and a drain, at most 640, until the first
// ACK, NAK or ESC; returns it, or 0 when none came.
uint8_t wait_for_burner_signal();
