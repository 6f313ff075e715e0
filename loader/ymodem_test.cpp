/*
 * Drives the Ymodem sender against a fake port and checks the frames written, the return values
 * and the console marks. The CRC and the frame layout are tested first, without a port. In the
 * port tests a write by the sender calls the fake port's on_write, which schedules reply bytes for
 * the sender's later reads. The receiver struct answers by the kind of write and records it, while
 * scripted_replies answers by the number of the write alone. Either one has to be attached before
 * the sender runs and must outlive its calls.
 */
#include "loader/crc16_xmodem.h"
#include "loader/testing/failing_stream.h"
#include "loader/testing/port_fixture.h"
#include "loader/testing/scripted_replies.h"
#include "loader/ymodem.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Bitwise CRC-16/XMODEM, the definition the table-driven form must match.
uint16_t bitwise_crc(const std::string& data) {
    unsigned crc = 0;
    for (unsigned char byte : data) {
        crc ^= unsigned{byte} << 8;
        // Bits shifted above bit 15 pile up in the wider type without harm: the test looks at bit
        // 15 only, and the final cast drops the rest.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return static_cast<uint16_t>(crc);
}

uint16_t table_crc(const std::string& data) {
    return crc16_xmodem(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

TEST(crc16_xmodem, check_value_and_agreement_with_the_bitwise_definition) {
    // 0x31C3 is the published check value of CRC-16/XMODEM for these nine digits. The empty input
    // gives the initial value, 0.
    EXPECT_EQ(table_crc("123456789"), 0x31C3);
    EXPECT_EQ(table_crc(""), 0);
    for (const std::string& data : {std::string(1, '\x01'), std::string(128, '\xff'),
                                    counting_bytes(128), counting_bytes(1000)})
        EXPECT_EQ(table_crc(data), bitwise_crc(data));
    std::string flipped = counting_bytes(128);
    // One changed bit must change the CRC, as a CRC detects every single-bit error.
    flipped[77] ^= 0x10;
    EXPECT_NE(table_crc(flipped), table_crc(counting_bytes(128)));
}

TEST(ymodem_frame_layout, crc_covers_the_data_only_and_is_stored_high_byte_first) {
    ymodem_frame frame{};
    std::memcpy(frame.data() + 3, "123456789", 9);
    compute_frame_crc(frame);
    // The CRC runs over all 128 data bytes, so the nine digits are followed by 119 zeros.
    uint16_t expected = table_crc(std::string("123456789") + std::string(119, '\0'));
    EXPECT_EQ(frame[131], expected >> 8);
    EXPECT_EQ(frame[132], expected & 0xFF);
    // Changes the three bytes in front of the data; the same CRC afterwards shows that they are
    // not covered.
    frame[0] = 0x55;
    frame[1] = 9;
    frame[2] = 0xF6;
    compute_frame_crc(frame);
    EXPECT_EQ(frame[131] << 8 | frame[132], expected);
}

TEST(ymodem_frame_layout, header_block_holds_name_size_and_zeros) {
    ymodem_frame frame;
    // A filler that is neither zero nor a valid header byte, so a byte that build_header_block
    // failed to set would show.
    frame.fill(0xEE);
    ASSERT_TRUE(build_header_block(frame, "BURNER.B", 1000));
    // The explicit length 3 keeps the NUL inside the literal. The data part is 8 + 1 + 4 + 1 + 114
    // = 128 bytes, which makes 131 with the three leading bytes. The CRC bytes are left out
    // because build_header_block does not set them.
    std::string expected =
        std::string("\x01\x00\xff", 3) + "BURNER.B" + '\0' + "1000" + '\0' + std::string(114, '\0');
    EXPECT_EQ(std::string(frame.begin(), frame.begin() + 131), expected);
}

TEST(ymodem_frame_layout, header_block_refuses_a_name_that_does_not_fit) {
    // Name, NUL, four digits and NUL: a 122-character name fills the 128 bytes.
    for (size_t length : {122u, 123u, 300u}) {
        ymodem_frame frame;
        frame.fill(0xEE);
        std::string name(length, 'n');
        bool fits = length <= 122;
        EXPECT_EQ(build_header_block(frame, name.c_str(), 1000), fits) << length;
        if (fits) {
            // The last data byte is the NUL after the size, so even the longest name that fits
            // keeps its terminator.
            EXPECT_EQ(frame[3 + 127], 0);
        } else {
            ymodem_frame untouched;
            untouched.fill(0xEE);
            EXPECT_EQ(frame, untouched);
        }
    }
}

// The monitor's receiver: answers every frame by `reply`, EOT by `eot_reply`.
struct receiver {
    std::function<std::string(size_t frame_index)> reply = [](size_t) { return "\x06"; };
    std::string eot_reply = "\x06";
    // Holds each frame as often as it was written, repeats included.
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::string> commands;
    int eots = 0;

    void attach(fake_port& fake) {
        fake.on_write = [this](fake_port& f, const std::vector<uint8_t>& bytes) {
            // Writes are told apart by length: 133 bytes are a frame, a single 0x04 is EOT, and
            // the rest is taken as a command.
            if (bytes.size() == ymodem_frame_size) {
                // Stored before reply is called, so that a reply function can look at
                // frames[frame_index], as the refusal tests do.
                frames.push_back(bytes);
                f.arrive(reply(frames.size() - 1));
            } else if (bytes.size() == 1 && bytes[0] == 0x04) {
                ++eots;
                f.arrive(eot_reply);
            } else {
                commands.emplace_back(bytes.begin(), bytes.end());
                // Stands for the receiver's request character. It arrives during the pause after
                // yload and has to be drained, or the header block would take it for its reply.
                f.arrive("C");
            }
        };
    }
    // The data of the frames between the header block and the null block.
    std::string data_blocks() const {
        std::string data;
        // Written as i + 1 < size, since size - 1 would wrap around with no frames. The result
        // equals the file's blocks only when no frame was repeated.
        for (size_t i = 1; i + 1 < frames.size(); ++i)
            data.append(frames[i].begin() + 3, frames[i].begin() + 131);
        return data;
    }
};

using ymodem = port_fixture;

TEST_F(ymodem, whole_files_are_padded_numbered_and_closed_by_eot_and_null_block) {
    // An empty file, an exact block, one byte more than a block, and 38405 bytes, whose 301 blocks
    // take the block number past 255.
    const size_t sizes[] = {0, 128, 129, 300 * 128 + 5};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        // Replaces the whole fake port, its on_write included, so the receiver has to be attached
        // after it.
        fresh_port();
        receiver target;
        target.attach(fake);
        std::string content = counting_bytes(size);
        std::string path = make_file("burner" + std::to_string(size) + ".bin", content);

        EXPECT_EQ(ymodem_send_file(path.c_str(), 0x7c0), 1);
        ASSERT_EQ(target.commands, std::vector<std::string>{"yload 7c0:0\n\r"});
        // The extra block is the short one that ends the file: 0 bytes give 1 block, 128 and 129
        // both give 2.
        size_t blocks = size / 128 + 1;
        ASSERT_EQ(target.frames.size(), blocks + 2);
        ymodem_frame header;
        // The header carries the path just as it was passed to ymodem_send_file, directories
        // included.
        build_header_block(header, path.c_str(), static_cast<long>(size));
        compute_frame_crc(header);
        EXPECT_EQ(target.frames[0], std::vector<uint8_t>(header.begin(), header.end()));
        for (size_t i = 1; i <= blocks; ++i) {
            const std::vector<uint8_t>& f = target.frames[i];
            EXPECT_EQ(f[0], 0x01);
            EXPECT_EQ(f[1], i % 256) << "block " << i;
            EXPECT_EQ(f[2], 255 - i % 256);
            uint16_t crc = crc16_xmodem(f.data() + 3, 128);
            EXPECT_EQ(f[131] << 8 | f[132], crc);
        }
        // For 38405 bytes the fill is 301 * 128 - 38405 = 123 bytes of 0x1A.
        EXPECT_EQ(target.data_blocks(), content + std::string(blocks * 128 - size, '\x1a'));
        // The CRC bytes can stay 0, because this CRC starts at 0 and zero data leaves it there.
        std::vector<uint8_t> null_block(133, 0);
        null_block[0] = 0x01;
        null_block[2] = 0xFF;
        EXPECT_EQ(target.frames.back(), null_block);
        EXPECT_EQ(target.eots, 1);
    }
}

class send_frame_replies : public port_fixture, public ::testing::WithParamInterface<reply_case> {};

// Each reply is there when the pause after the write has passed.
TEST_P(send_frame_replies, acks_naks_and_other_bytes) {
    const reply_case& c = GetParam();
    scripted_replies script{c.replies, c.delay_ms};
    script.attach(fake);
    // These bytes show up at the front of the console text below, because draining prints what it
    // removes.
    fake.arrive("stale"); // emptied before the first write
    ymodem_frame frame{};
    EXPECT_EQ(send_frame(frame), c.result);
    EXPECT_EQ(fake.writes.size(), c.writes);
    EXPECT_EQ(console.text(), "stale" + c.marks);
}

// A reply with this delay is there for the first read, so no "1" is printed ahead of its mark.
constexpr uint64_t frame_pause_ms = 150; // after each write, before the first reply read
const std::string retry_message = "Ymodem send_frame retry count exceeded\n";
const std::string ten_empty_reads = "1111111111";

// An empty read lasts 10 ms here. A reply after 150 + 95 ms therefore finds nine reads run empty
// by 240 ms and is taken by the tenth, which gives nine "1" marks and "*". With no reply at all,
// five attempts of ten reads print fifty.
INSTANTIATE_TEST_SUITE_P(
    cases, send_frame_replies,
    ::testing::Values(
        reply_case{"ack", {"\x06"}, frame_pause_ms, 1, 1, "*"},
        reply_case{"nak_then_ack", {"\x15", "\x06"}, frame_pause_ms, 1, 2, "/*"},
        reply_case{"five_naks",
                   {"\x15", "\x15", "\x15", "\x15", "\x15"},
                   frame_pause_ms,
                   0,
                   5,
                   "/////" + retry_message},
        reply_case{"request_character_then_ack", {"C", "\x06"}, frame_pause_ms, 1, 2, "0x43 *"},
        reply_case{"reply_in_the_tenth_read", {"\x06"}, frame_pause_ms + 95, 1, 1, "111111111*"},
        reply_case{"silence",
                   {},
                   frame_pause_ms,
                   0,
                   5,
                   ten_empty_reads + ten_empty_reads + ten_empty_reads + ten_empty_reads +
                       ten_empty_reads + retry_message}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ymodem, failed_reply_read_ends_the_frame_but_a_later_ack_counts) {
    // The first read, at 150 ms, meets the failure, the next runs empty, and the one after it gets
    // the ACK at 170 ms: hence one "1" and then "*".
    fake.on_write = [](fake_port& f, const std::vector<uint8_t>&) {
        f.arrive_failure(5, 150);
        f.arrive("\x06", 170);
    };
    ymodem_frame frame{};
    EXPECT_EQ(send_frame(frame), 1);
    EXPECT_EQ(console.text(), "send_frame:: ReadFile Failed error = 5\n1*");

    // Now no ACK follows the failure: the remaining reads run out and send_frame returns 0 after
    // one write, without reaching the retry message.
    fake.on_write = [](fake_port& f, const std::vector<uint8_t>&) { f.arrive_failure(5, 150); };
    fake.writes.clear();
    EXPECT_EQ(send_frame(frame), 0);
    EXPECT_EQ(fake.writes.size(), 1u);
    EXPECT_EQ(console.text().find(retry_message), std::string::npos);
}

TEST_F(ymodem, failed_and_short_writes_are_retried) {
    ymodem_frame frame{};
    fake.write_error = 5;
    EXPECT_EQ(send_frame(frame), 0);
    fake.write_error = 0;
    fake.short_write = 100;
    EXPECT_EQ(send_frame(frame), 0);
    // No "1" marks are expected between the messages, since an attempt whose write failed does not
    // read.
    std::string failed, short_write;
    for (int i = 0; i < 5; ++i)
        failed += "send_frame: WriteFile Failed\n";
    for (int i = 0; i < 5; ++i)
        short_write += "Error writing ymodem frame\n";
    EXPECT_EQ(console.text(), failed + retry_message + short_write + retry_message);
}

struct refusal_case {
    const char* name;
    size_t file_size;
    // Counted from 0 over distinct frames: 0 is the header block, 1 the first data block.
    size_t refused_frame; // every write of this frame is NAKed
    size_t frames_sent;   // distinct frames, the null block included
};

void PrintTo(const refusal_case& c, std::ostream* os) {
    *os << c.name;
}

class ymodem_refusals : public port_fixture, public ::testing::WithParamInterface<refusal_case> {};

// The transfer counts as done only when every block was taken; EOT and the
// null block follow in every case.
TEST_P(ymodem_refusals, a_refused_block_fails_the_transfer) {
    const refusal_case& c = GetParam();
    receiver target;
    size_t distinct = 0;
    std::vector<uint8_t> last;
    target.reply = [&](size_t i) {
        // A repeat is byte for byte the same as the frame before it, so the five writes of a
        // refused frame count once. Neighbouring frames of these short files always differ.
        if (target.frames[i] != last) ++distinct;
        last = target.frames[i];
        // distinct - 1 is the index of the frame being answered, whereas i also counts repeats.
        return distinct - 1 == c.refused_frame ? "\x15" : "\x06";
    };
    target.attach(fake);
    std::string path = make_file("burner.bin", counting_bytes(c.file_size));
    EXPECT_EQ(ymodem_send_file(path.c_str(), 0x7c0), 0);
    EXPECT_EQ(distinct, c.frames_sent);
    EXPECT_EQ(target.eots, 1);
    // Number 0 alone would also fit the header block; a first data byte of 0, an empty name, marks
    // the null block.
    EXPECT_EQ(target.frames.back()[1], 0);
    EXPECT_EQ(target.frames.back()[3 + 0], 0);
}

// The null block is in each count. 200 bytes make two data blocks: refusing the header leaves
// header and null block, 2 frames, and refusing the second data block gives 4. With 300 bytes and
// the first data block refused, the other two are never sent, which leaves 3.
INSTANTIATE_TEST_SUITE_P(cases, ymodem_refusals,
                         ::testing::Values(refusal_case{"header_block", 200, 0, 2},
                                           refusal_case{"full_data_block", 300, 1, 3},
                                           refusal_case{"last_data_block", 200, 2, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ymodem, unopenable_file_or_too_long_name_sends_nothing) {
    EXPECT_EQ(ymodem_send_file((scratch.string() + "/missing").c_str(), 0x7c0), 0);
    EXPECT_EQ(console.text(), "Error opening file: process aborted\n");

    // The file's own name is already longer than the 128 data bytes, whatever the scratch
    // directory adds to it.
    std::string path = make_file(std::string(130, 'b'), "burner");
    EXPECT_EQ(ymodem_send_file(path.c_str(), 0x7c0), 0);
    // Not even the yload command was written, as the name is checked before it.
    EXPECT_TRUE(fake.writes.empty());
    EXPECT_NE(console.text().find("too long for the Ymodem header block"), std::string::npos);
}

TEST_F(ymodem, read_error_sends_no_block_of_unread_bytes) {
    receiver target;
    target.attach(fake);
    failing_source source{200};
    EXPECT_EQ(ymodem_send_stream(open_failing_stream(source), "burner.bin", 0x7c0), 0);
    // The short read after the full block comes with the error indicator set, so its bytes are
    // dropped instead of being padded and sent as the last block.
    ASSERT_EQ(target.frames.size(), 3u) << "header, the one full block, null block";
    EXPECT_EQ(target.data_blocks(), std::string(128, 'd'));
    EXPECT_EQ(target.eots, 1);
    EXPECT_NE(console.text().find("Error reading file burner.bin: 1\n"), std::string::npos);
}

TEST_F(ymodem, eot_is_repeated_until_ack_other_bytes_marked) {
    int eots = 0;
    fake.on_write = [&](fake_port& f, const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(bytes, std::vector<uint8_t>{0x04});
        // The first two EOTs get no bytes. The third gets "x" and then ACK, which print "F" and
        // "E"; reads that run empty print nothing here.
        f.arrive(++eots < 3 ? "" : "x\x06", 20);
    };
    send_eot();
    EXPECT_EQ(eots, 3);
    EXPECT_EQ(console.text(), "FE");

    eots = -100; // never answered
    send_eot();
    // Ten attempts count from -100 to -90; the counter stays below 3 throughout, so no ACK is ever
    // sent.
    EXPECT_EQ(eots, -90);
}

} // namespace
