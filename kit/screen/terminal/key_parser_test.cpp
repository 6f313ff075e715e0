/*
 * Replays bytes with made-up arrival times through the parser and compares the key words that come
 * out, so no case sleeps or needs a terminal. In the table test, collecting and feeding alternate
 * as in a read loop, with one last collection at the case's own reading time. A separate test
 * follows a lone ESC through its wait.
 */
#include "kit/screen/terminal/key_parser.h"

#include "kit/screen/screen.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace kit::key;

// All bytes of a burst share one arrival time. The string ends at its first NUL, so a zero byte
// can't be fed this way.
struct burst {
    long at_ms;
    const char* bytes;
};
struct parse_case {
    const char* name;
    std::vector<burst> input;
    // The wait ends at exactly 50: an ESC from time 0 is still pending at 49 and is Esc at 50.
    long read_at_ms; // when the keys are collected
    std::vector<uint16_t> keys;
};

// The fixture bears the parser's own name, so the test body has to write kit::detail::key_parser
// in full.
class key_parser : public testing::TestWithParam<parse_case> {};

TEST_P(key_parser, bytes_to_key_words) {
    kit::detail::key_parser parser;
    std::vector<uint16_t> got;
    // take reads the front of the queue unchecked, so each call needs a true ready just before it.
    auto collect = [&](long now) {
        while (parser.ready(now))
            got.push_back(parser.take());
    };
    for (const burst& b : GetParam().input) {
        // Collecting must come before feeding. With ESC at 0 and x at 60, this gives Esc first and
        // x stands alone; fed first, the two bytes would be decoded together as Alt-X.
        collect(b.at_ms);
        for (const char* p = b.bytes; *p; ++p)
            parser.feed(static_cast<uint8_t>(*p), b.at_ms);
    }
    collect(GetParam().read_at_ms);
    EXPECT_EQ(got, GetParam().keys);
}

// A hex escape swallows every hex digit after it, so an ESC followed by a letter from a to f needs
// a split literal. Case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    kit, key_parser,
    testing::Values(
        parse_case{"lone_esc_after_the_wait", {{0, "\x1b"}}, 50, {esc}},
        parse_case{"esc_still_pending_before_the_wait", {{0, "\x1b"}}, 49, {}},
        parse_case{"esc_x_together_is_alt_x", {{0, "\x1bx"}}, 0, {alt_x}},
        parse_case{"esc_then_x_later_are_two_keys", {{0, "\x1b"}, {60, "x"}}, 60, {esc, 0x2D78}},
        parse_case{"esc_then_x_within_the_wait_is_alt_x", {{0, "\x1b"}, {30, "x"}}, 30, {alt_x}},
        parse_case{"alt_upper_case_is_the_same_key", {{0, "\x1bX"}}, 0, {alt_x}},
        parse_case{"two_escs", {{0, "\x1b\x1b"}}, 0, {esc}},
        parse_case{"cursor_keys_csi_and_ss3",
                   {{0, "\x1b[A\x1b[B\x1bOC\x1bOD\x1b[H\x1b[F\x1bOH\x1bOF"}},
                   0,
                   {up, down, right, left, home, end, home, end}},
        parse_case{"numbered_keys",
                   {{0, "\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1b[5~\x1b[6~"}},
                   0,
                   {home, end, home, end, page_up, page_down}},
        parse_case{
            "modifiers_ignored_unknown_dropped", {{0, "\x1b[1;5A\x1b[15~q"}}, 0, {up, 0x1071}},
        parse_case{"sequence_split_across_reads", {{0, "\x1b["}, {10, "A"}}, 10, {up}},
        parse_case{"enter_backspace_and_text",
                   {{0, "\r\n\x7f\x08y1 "}},
                   0,
                   {enter, enter, backspace, backspace, 0x1579, 0x0231, 0x3920}},
        parse_case{"utf8_bytes_are_dropped", {{0, "\xc3\xa9z"}}, 0, {0x2C7A}},
        parse_case{"f1_of_xterm_rxvt_and_the_linux_console",
                   {{0, "\x1bOP\x1b[11~\x1b[[A\x1b[1;2P"}},
                   0,
                   {f1, f1, f1, f1}},
        parse_case{"f2_and_f3_of_xterm_rxvt_and_the_linux_console",
                   {{0, "\x1bOQ\x1bOR\x1b[12~\x1b[13~\x1b[[B\x1b[[C\x1b[[D"}},
                   0,
                   {f2, f3, f2, f3, f2, f3}},
        parse_case{"ctrl_c_is_a_key", {{0, "\x03"}}, 0, {ctrl_c}},
        // 4294967299 wraps to 3 (Del) in 32 bits: a long number names no key.
        parse_case{"long_numbers_name_no_key",
                   {{0, "\x1b[4294967299~\x1b[99999999999999999999~\x1b[003~"}},
                   0,
                   {del}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(key_parser_wait, tells_how_long_an_esc_may_wait) {
    kit::detail::key_parser parser;
    EXPECT_EQ(parser.wait_ms(0), -1);
    parser.feed(0x1B, 100);
    // A look that comes too early leaves the ESC pending with its arrival time, so the wait still
    // counts from 100.
    EXPECT_FALSE(parser.ready(120));
    // 20 of the 50 ms are gone, which leaves 30.
    EXPECT_EQ(parser.wait_ms(120), 30);
    EXPECT_TRUE(parser.ready(150));
    EXPECT_EQ(parser.take(), esc);
    EXPECT_EQ(parser.wait_ms(150), -1);
}

} // namespace
