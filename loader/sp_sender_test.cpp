/*
 * Drives the packet sender against a fake port and checks what it writes, returns and prints. For
 * whole transfers the burner helper plays the receiver: it collects packets in the port's write
 * hook and queues the reply in the same call, so the sender finds it at a following read.
 * Single-packet tests call send_sp_packet directly and choose the replies themselves.
 */
#include "loader/sp_sender.h"
#include "loader/testing/failing_stream.h"
#include "loader/testing/port_fixture.h"
#include "loader/testing/scripted_replies.h"
#include "loader/ymodem.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The burner program: a ready ACK, then the reply of `reply` to each packet.
struct burner {
    bool ready = true;
    std::function<std::string(size_t packet_index)> reply = [](size_t) { return "\x06"; };
    std::vector<std::vector<uint8_t>> packets;
    int eots = 0;

    // The hook keeps `this`, so the burner must outlive the writes made through the fake. It tells
    // frames apart by size: 67 bytes are a packet, a lone 0x04 is the EOT, and other writes get no
    // answer.
    void attach(fake_port& fake) {
        if (ready) fake.arrive("\x06");
        fake.on_write = [this](fake_port& f, const std::vector<uint8_t>& bytes) {
            if (bytes.size() == sp_packet_size) {
                packets.push_back(bytes);
                f.arrive(reply(packets.size() - 1));
            } else if (bytes == std::vector<uint8_t>{0x04}) {
                ++eots;
                f.arrive("\x06");
            }
        };
    }
    std::string data() const {
        std::string all;
        for (const auto& p : packets)
            all.append(p.begin() + 2, p.begin() + 66);
        return all;
    }
};

using simple_packets = port_fixture;

TEST_F(simple_packets, whole_images_are_zero_padded_numbered_and_checksummed) {
    // No data, one exact packet, one byte over, and 301 packets, enough for the serial to pass 255
    // and wrap to 0 at packet index 255.
    for (size_t size : {0u, 64u, 65u, 300u * 64 + 10}) {
        SCOPED_TRACE(size);
        fresh_port();
        burner target;
        target.attach(fake);
        std::string content = counting_bytes(size);
        std::string path = make_file("image" + std::to_string(size), content);

        EXPECT_EQ(sp_send_file(path.c_str()), 0);
        EXPECT_TRUE(loader::state.image_transfer.complete);
        // Size 65 gives (65 + 63) / 64 = 2 packets, the second padded with 2 * 64 - 65 = 63 zeros.
        size_t packets = (size + 63) / 64;
        ASSERT_EQ(target.packets.size(), packets);
        EXPECT_EQ(target.data(), content + std::string(packets * 64 - size, '\0'));
        for (size_t i = 0; i < packets; ++i) {
            const std::vector<uint8_t>& p = target.packets[i];
            EXPECT_EQ(p[0], 0x01);
            EXPECT_EQ(p[1], (i + 1) % 256) << "packet " << i;
            uint8_t sum = 0;
            for (size_t k = 2; k < 66; ++k)
                sum += p[k];
            EXPECT_EQ(p[66], sum);
        }
        EXPECT_EQ(target.eots, 1);
        EXPECT_EQ(fake.writes.back().bytes, std::vector<uint8_t>{0x04});
    }
}

TEST_F(simple_packets, checksum_of_all_ones_and_count_of_prepared_packets) {
    // Each write queues a NAK and an ACK. The first NAK causes a retransmission, and the ACK
    // behind it, which is not drained after a NAK, becomes the answer to the second write.
    fake.on_write = [](fake_port& f, const std::vector<uint8_t>&) { f.arrive("\x15\x06"); };
    sp_packet packet;
    std::memset(packet.data() + 2, 0xFF, 64);
    int32_t before = loader::state.mycount;
    loader::state.sequence_number = 41;
    EXPECT_EQ(send_sp_packet(packet), 1);
    // 64 * 255 = 16320, and 16320 mod 256 = 192 = 0xC0: the sum keeps its low byte.
    EXPECT_EQ(packet[66], 0xC0);
    EXPECT_EQ(packet[1], 42);
    EXPECT_EQ(loader::state.mycount, before + 1) << "the retransmission is not counted";
    ASSERT_EQ(fake.writes.size(), 2u);
    EXPECT_EQ(fake.writes[0].bytes, fake.writes[1].bytes) << "sent again with its serial";
}

class sp_replies : public port_fixture, public ::testing::WithParamInterface<reply_case> {};

// The marks show %d where the message gives mycount.
TEST_P(sp_replies, marks_and_result) {
    const reply_case& c = GetParam();
    scripted_replies script{c.replies, c.delay_ms};
    script.attach(fake);
    sp_packet packet{};
    EXPECT_EQ(send_sp_packet(packet), c.result);
    EXPECT_EQ(fake.writes.size(), c.writes);
    char marks[200];
    std::snprintf(marks, sizeof marks, c.marks.c_str(), loader::state.mycount);
    EXPECT_EQ(console.text(), marks);
}

// `never_answers` and `five_naks` show the two limits: ten empty reads fail after a single write,
// while NAKs allow five writes. In the unexpected-byte case the two NAKs behind the x are echoed
// and drained, so they cost no further attempt. After ESC the ACK is drained in the same way and
// does not count as a reply. The reply due at 9 * 12 - 1 = 107 ms is picked up by the tenth and
// last read, hence ten R marks.
INSTANTIATE_TEST_SUITE_P(
    cases, sp_replies,
    ::testing::Values(
        reply_case{"ack", {"\x06"}, 0, 1, 1, "R*"},
        reply_case{"nak_then_ack", {"\x15", "\x06"}, 0, 1, 2, "R/R*"},
        reply_case{"five_naks", {"\x15", "\x15", "\x15", "\x15", "\x15"}, 0, 0, 5, "R/R/R/R/R/"},
        reply_case{
            "unexpected_byte_drained_then_ack", {"x\x15\x15", "\x06"}, 0, 1, 2, "Rx\x15\x15R*"},
        reply_case{"esc_drains_the_input", {"\x1b\x06junk"}, 0, -1, 1, "R|\x06junk"},
        reply_case{"reply_in_the_tenth_read", {"\x06"}, 9 * 12 - 1, 1, 1, "RRRRRRRRRR*"},
        reply_case{"never_answers",
                   {},
                   0,
                   0,
                   1,
                   "RRRRRRRRRR\nsend_sp_packet:b: ReadFile Failed error = 0 mycount=%d\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(simple_packets, failed_and_short_writes_end_the_packet) {
    sp_packet packet{};
    fake.write_error = 5;
    EXPECT_EQ(send_sp_packet(packet), 0);
    fake.write_error = 0;
    // One byte short of the 67. The failed write before it is not in the fake's list, so the one
    // entry is this short write.
    fake.short_write = 66;
    EXPECT_EQ(send_sp_packet(packet), 0);
    EXPECT_EQ(fake.writes.size(), 1u);
    EXPECT_EQ(console.text(), "send_sp_packet: WriteFile Failed error = 5\n"
                              "Error writing simple file packet frame\n");
}

struct ending_case {
    const char* name;
    std::string reply_to_second; // the first packet is taken
    size_t packets;
    int eots;
};

void PrintTo(const ending_case& c, std::ostream* os) {
    *os << c.name;
}

class sp_endings : public port_fixture, public ::testing::WithParamInterface<ending_case> {};

// ESC stops at once; any other failure ends the transfer with the EOT exchange.
TEST_P(sp_endings, a_failed_packet_ends_the_transfer) {
    const ending_case& c = GetParam();
    burner target;
    target.reply = [&](size_t i) { return i == 0 ? std::string("\x06") : c.reply_to_second; };
    target.attach(fake);
    std::string path = make_file("image", counting_bytes(64 * 5));
    EXPECT_EQ(sp_send_file(path.c_str()), 0);
    EXPECT_FALSE(loader::state.image_transfer.complete);
    EXPECT_EQ(target.packets.size(), c.packets);
    EXPECT_EQ(target.eots, c.eots);
}

// ESC stops at the second packet with no EOT; a NAK to each of five attempts makes 1 + 5 = 6
// writes; silence is not retried, so 1 + 1 = 2.
INSTANTIATE_TEST_SUITE_P(cases, sp_endings,
                         ::testing::Values(ending_case{"esc", "\x1b", 2, 0},
                                           ending_case{"five_naks", "\x15", 6, 1},
                                           ending_case{"silence", "", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(simple_packets, transfer_starts_without_the_ready_ack_after_about_a_second) {
    burner target;
    target.ready = false;
    target.attach(fake);
    fake.arrive("xyz"); // dropped, without echo
    std::string path = make_file("image", "abc");
    EXPECT_EQ(sp_send_file(path.c_str()), 0);
    EXPECT_EQ(target.packets.size(), 1u);
    // The three dropped bytes use three of the 101 reads; the other 98 run empty, which puts the
    // first write at about 980 ms.
    EXPECT_GE(fake.writes.front().at_ms, 980u);
    EXPECT_LE(fake.writes.front().at_ms, 1020u);
    EXPECT_EQ(console.text(), "\nR*E");
}

TEST_F(simple_packets, a_terminal_sees_the_packets_of_the_file_counted_every_64_marks) {
    burner target;
    target.attach(fake);
    // 2561 bytes fill 41 packets. Each prints two marks, so the line of 64 is full after 32, and
    // 32 / 41 is 78%; the remaining 9 packets print 18 marks before the E.
    std::string path = make_file("image", counting_bytes(40 * 64 + 1));
    loader::state.progress_decorated = true;
    EXPECT_EQ(sp_send_file(path.c_str()), 0);
    std::string line_of_marks;
    for (int i = 0; i < 32; ++i)
        line_of_marks += "R*";
    EXPECT_EQ(console.text(), "\n" + line_of_marks + "\n  32/41 packets, 78%, 0:00 left\n" +
                                  line_of_marks.substr(0, 18) + "E");
}

TEST_F(simple_packets, unopenable_image_sends_nothing) {
    EXPECT_EQ(sp_send_file("/nonexistent/image"), 1);
    EXPECT_FALSE(loader::state.image_transfer.complete);
    EXPECT_TRUE(fake.writes.empty());
    EXPECT_EQ(console.text(), "Error opening file /nonexistent/image: process aborted\n");
}

TEST_F(simple_packets, read_error_sends_no_packet_of_unread_bytes_and_ends_with_eot) {
    burner target;
    target.attach(fake);
    failing_source source{100}; // one whole packet, then 36 bytes and the error
    std::FILE* image = open_failing_stream(source);
    EXPECT_EQ(sp_send_stream(image, "image.bin"), 0);
    std::fclose(image);
    EXPECT_FALSE(loader::state.image_transfer.complete);
    // The second read gets 36 bytes and sets the stream's error flag, so that short piece is
    // dropped rather than padded and sent.
    ASSERT_EQ(target.packets.size(), 1u);
    EXPECT_EQ(target.data(), std::string(64, 'd'));
    EXPECT_EQ(target.eots, 1);
    EXPECT_EQ(console.text(), "\nR*Error reading file image.bin\nE");
}

} // namespace
