// Every value of the settings block against a table of its place written out
// here from the block's layout, not from the codec's own table: each value set
// alone, on a block of zeros and on a block of ones, must change exactly its
// own bits, and its bits set alone must decode to it and to nothing else.
#include "settings/codec.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using block = std::array<uint8_t, settings_block_size>;

struct place {
    std::string name;
    uint16_t* value;
    int offset;    // the byte, or the first byte of a little-endian word
    int first_bit; // counted in that byte or word
    int width;     // bits
};

decoded_settings& v = settings::state.settings_values;

// The plain fields: value = the bits. Fields of a 16-bit word have offsets
// whose bits run past 7.
std::vector<place> plain_places() {
    std::vector<place> p = {
        {"primary_master", &v.primary_master, 12, 0, 1},
        {"primary_slave", &v.primary_slave, 12, 1, 1},
        {"secondary_master", &v.secondary_master, 12, 2, 1},
        {"secondary_slave", &v.secondary_slave, 12, 3, 1},
        {"key_repeat_delay", &v.key_repeat_delay, 13, 0, 2},
        {"key_repeat_rate", &v.key_repeat_rate, 13, 2, 3},
        {"key_click", &v.key_click, 13, 5, 1},
        {"numlock", &v.numlock, 13, 6, 2},
        {"onboard_rfd", &v.onboard_rfd, 14, 0, 3},
        {"ps2_mouse", &v.ps2_mouse, 14, 3, 2},
        {"skip_memory_test", &v.skip_memory_test, 14, 5, 1},
        {"hd_predelay", &v.hd_predelay, 15, 0, 3},
        {"summary_screen", &v.summary_screen, 15, 3, 1},
        {"floppy_check", &v.floppy_check, 15, 4, 1},
        {"isa_graphics", &v.isa_graphics, 15, 5, 1},
        {"memory_cache", &v.memory_cache, 15, 6, 1},
        {"remote_baud", &v.remote_baud, 16, 0, 3},
        {"usb_legacy", &v.usb_legacy, 16, 3, 1},
        {"hidden_16_4", &v.hidden_16_4, 16, 4, 1},
        {"usb_host", &v.usb_host, 16, 5, 1},
        {"boot_drive_order", &v.boot_drive_order, 16, 6, 1},
        {"boot_through_rfd", &v.boot_through_rfd, 16, 7, 1},
        {"installed_os", &v.installed_os, 17, 0, 3},
        {"large_disk_mode", &v.large_disk_mode, 17, 3, 1},
        {"hidden_17_4", &v.hidden_17_4, 17, 4, 1},
        {"secured_setup", &v.secured_setup, 17, 5, 1},
        {"serial_a_irq", &v.serial_a_irq, 54, 0, 1},
        {"serial_a_base", &v.serial_a_base, 54, 1, 2},
        {"serial_a", &v.serial_a, 54, 3, 2},
        {"serial_b_irq", &v.serial_b_irq, 55, 0, 1},
        {"serial_b_base", &v.serial_b_base, 55, 1, 2},
        {"serial_b", &v.serial_b, 55, 3, 2},
        {"infrared_irq", &v.infrared_irq, 56, 0, 1},
        {"infrared", &v.infrared, 56, 3, 2},
        {"hidden_57_0", &v.hidden_57_0, 57, 0, 2},
        {"infrared_mode", &v.infrared_mode, 57, 2, 3},
        {"parallel_dma", &v.parallel_dma, 58, 0, 1},
        {"parallel_irq", &v.parallel_irq, 58, 1, 1},
        {"parallel_base", &v.parallel_base, 58, 2, 2},
        {"parallel_mode", &v.parallel_mode, 58, 4, 2},
        {"parallel", &v.parallel, 58, 6, 2},
        {"ide_adapter", &v.ide_adapter, 59, 0, 2},
        {"fdc_base", &v.fdc_base, 59, 2, 1},
        {"fdc", &v.fdc, 59, 3, 2},
        {"pci_irq_line[2]", &v.pci_irq_line[2], 60, 0, 4},
        {"pci_irq_line[1]", &v.pci_irq_line[1], 60, 4, 4},
        {"pci_irq_line[4]", &v.pci_irq_line[4], 61, 0, 4},
        {"pci_irq_line[3]", &v.pci_irq_line[3], 61, 4, 4},
        {"reserve_irq[3]", &v.reserve_irq[3], 62, 6, 1},
        {"reserve_irq[4]", &v.reserve_irq[4], 62, 7, 1},
        {"reserve_irq[5]", &v.reserve_irq[5], 63, 0, 1},
        {"reserve_irq[7]", &v.reserve_irq[7], 63, 1, 1},
        {"reserve_irq[9]", &v.reserve_irq[9], 63, 2, 1},
        {"reserve_irq[10]", &v.reserve_irq[10], 63, 3, 1},
        {"reserve_irq[11]", &v.reserve_irq[11], 63, 4, 1},
        {"reserve_irq[12]", &v.reserve_irq[12], 63, 5, 1},
        {"reserve_irq[14]", &v.reserve_irq[14], 63, 6, 1},
        {"reserve_irq[15]", &v.reserve_irq[15], 63, 7, 1},
        {"hidden_65_0", &v.hidden_65_0, 65, 0, 3},
        {"console_after_post", &v.console_after_post, 65, 3, 1},
        {"console_connection", &v.console_connection, 65, 4, 1},
        {"console_flow", &v.console_flow, 65, 5, 2},
        {"console_type", &v.console_type, 65, 7, 1},
        {"console_baud", &v.console_baud, 65, 8, 3},
        {"console_port", &v.console_port, 65, 11, 2},
        {"hidden_67_3", &v.hidden_67_3, 67, 3, 1},
        {"hidden_67_4", &v.hidden_67_4, 67, 4, 1},
        {"hidden_67_5", &v.hidden_67_5, 67, 5, 1},
        {"hidden_67_6", &v.hidden_67_6, 67, 6, 1},
        {"hidden_67_7", &v.hidden_67_7, 67, 7, 1},
        {"hidden_68_0", &v.hidden_68_0, 68, 0, 3},
        {"hidden_68_3", &v.hidden_68_3, 68, 3, 3},
        {"hidden_68_6", &v.hidden_68_6, 68, 6, 1},
        {"hidden_69_0", &v.hidden_69_0, 69, 0, 4},
        {"hidden_69_4", &v.hidden_69_4, 69, 4, 4},
        {"post_port", &v.post_port, 70, 0, 8},
    };
    for (int n = 0; n < 4; ++n) {
        const std::string mem = "mem_window[" + std::to_string(n) + "].";
        const int m = 18 + 6 * n;
        p.push_back({mem + "base", &v.mem_window[n].base, m, 0, 16});
        p.push_back({mem + "size", &v.mem_window[n].size, m + 2, 0, 16});
        p.push_back({mem + "page", &v.mem_window[n].page, m + 4, 0, 12});
        p.push_back({mem + "width", &v.mem_window[n].width, m + 4, 12, 1});
        p.push_back({mem + "flag13", &v.mem_window[n].flag13, m + 4, 13, 1});
        const std::string io = "io_window[" + std::to_string(n) + "].";
        const int i = 42 + 3 * n;
        p.push_back({io + "base", &v.io_window[n].base, i, 0, 16});
        p.push_back({io + "size", &v.io_window[n].size, i + 2, 0, 4});
        p.push_back({io + "state", &v.io_window[n].state, i + 2, 4, 1});
        p.push_back({io + "level", &v.io_window[n].level, i + 2, 5, 1});
        p.push_back({io + "width", &v.io_window[n].width, i + 2, 6, 1});
        p.push_back({io + "access", &v.io_window[n].access, i + 2, 7, 1});
    }
    for (int k = 0; k < 6; ++k)
        p.push_back({"reserve_mem[" + std::to_string(k) + "]", &v.reserve_mem[k], 62, k, 1});
    for (int k = 0; k < 8; ++k)
        p.push_back({"reserve_dma[" + std::to_string(k) + "]", &v.reserve_dma[k], 64, k, 1});
    return p;
}

// The coded fields go through code tables: here only where their bits lie.
const place coded_places[] = {
    {"diskette_b", &v.diskette_b, 11, 0, 4},       {"diskette_a", &v.diskette_a, 11, 4, 4},
    {"infrared_base", &v.infrared_base, 56, 1, 2}, {"hidden_67_0", &v.hidden_67_0, 67, 0, 3},
    {"post_base", &v.post_base, 71, 0, 8},         {"post_baud", &v.post_baud, 72, 0, 8},
};

// The place's bits of `b` set to `bits`.
block with_bits(block b, const place& at, uint32_t bits) {
    for (int i = 0; i < at.width; ++i) {
        int bit = at.first_bit + i;
        uint8_t& byte = b[at.offset + bit / 8];
        uint8_t mask = uint8_t(1u << (bit % 8));
        byte = (bits >> i & 1) ? byte | mask : byte & ~mask;
    }
    return b;
}

block encoded(const block& start, const decoded_settings& values) {
    std::memcpy(settings::state.settings_block, start.data(), start.size());
    v = values;
    encode_settings();
    block b;
    std::memcpy(b.data(), settings::state.settings_block, b.size());
    return b;
}

decoded_settings decoded(const block& b) {
    std::memcpy(settings::state.settings_block, b.data(), b.size());
    decode_settings();
    return v;
}

std::string hex(const block& b) {
    std::string s;
    char two[4];
    for (uint8_t byte : b) {
        std::snprintf(two, sizeof two, "%02X ", byte);
        s += two;
    }
    return s;
}

class codec_layout : public ::testing::Test {
  protected:
    void SetUp() override { settings::reset_state(); }
    void TearDown() override { settings::reset_state(); }
};

// The codec's own encoding of a block with every value as it decodes stands
// for the block around the one value changed, so that the coded fields' codes
// need not be known here; the plain fields' bits in it are all 0 or all 1.
TEST_F(codec_layout, each_plain_value_alone_changes_exactly_its_bits) {
    for (bool on_ones : {false, true}) {
        block start;
        start.fill(on_ones ? 0xFF : 0x00);
        const decoded_settings around = decoded(start);
        const block base = encoded(start, around);
        for (const place& at : plain_places()) {
            SCOPED_TRACE(at.name + (on_ones ? " on ones" : " on zeros"));
            const uint32_t all = (1u << at.width) - 1;
            for (uint32_t bits : {all, 1u, all & 0xAAAAu}) {
                const uint32_t set = on_ones ? all & ~bits : bits;
                v = around;
                *at.value = uint16_t(set);
                const decoded_settings values = v;
                EXPECT_EQ(hex(encoded(start, values)), hex(with_bits(base, at, set))) << set;
            }
        }
    }
}

TEST_F(codec_layout, each_plain_values_bits_alone_decode_to_it_alone) {
    const block zeros{};
    const decoded_settings around = decoded(zeros);
    for (const place& at : plain_places()) {
        SCOPED_TRACE(at.name);
        const uint32_t all = (1u << at.width) - 1;
        for (uint32_t bits : {all, 1u}) {
            const decoded_settings got = decoded(with_bits(zeros, at, bits));
            v = around;
            *at.value = uint16_t(bits);
            const decoded_settings expected = v;
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << bits;
        }
    }
}

// Every stored code of a coded field decodes, and encodes back into the
// field's own bits: the rest of the block stays as it was.
TEST_F(codec_layout, each_coded_value_stays_within_its_bits) {
    for (uint8_t fill : {0x00, 0xFF}) {
        block start;
        start.fill(fill);
        const decoded_settings around = decoded(start);
        const block base = encoded(start, around);
        for (const place& at : coded_places) {
            SCOPED_TRACE(at.name);
            for (uint32_t code = 0; code < (1u << at.width); ++code) {
                decoded_settings values = decoded(with_bits(base, at, code));
                block out = encoded(base, values);
                for (uint32_t keep : {0u, (1u << at.width) - 1})
                    EXPECT_EQ(hex(with_bits(out, at, keep)), hex(with_bits(base, at, keep)))
                        << code;
            }
        }
    }
}

// The table covers every value of the record: the plain and coded places
// together hold each 16-bit member once, those no setting uses excepted.
TEST_F(codec_layout, the_table_holds_every_value) {
    std::vector<const uint16_t*> listed;
    for (const place& at : plain_places())
        listed.push_back(at.value);
    for (const place& at : coded_places)
        listed.push_back(at.value);
    const uint16_t* unused[] = {&v.pci_irq_line[0], &v.reserve_irq[0], &v.reserve_irq[1],
                                &v.reserve_irq[2],  &v.reserve_irq[6], &v.reserve_irq[8],
                                &v.reserve_irq[13]};
    listed.insert(listed.end(), std::begin(unused), std::end(unused));
    const auto* first = reinterpret_cast<const uint16_t*>(&v);
    const size_t members = sizeof v / sizeof(uint16_t);
    std::vector<int> seen(members, 0);
    for (const uint16_t* p : listed)
        ++seen[p - first];
    for (size_t i = 0; i < members; ++i)
        EXPECT_EQ(seen[i], 1) << "member " << i << " of settings_values";
}

} // namespace
