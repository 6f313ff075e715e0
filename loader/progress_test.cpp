#include "loader/console.h"
#include "loader/outcome.h"
#include "loader/progress.h"
#include "loader/state.h"
#include "loader/testing/port_fixture.h"

#include <string>

namespace {

TEST(progress_line, count_share_and_estimate_from_the_pace_so_far) {
    struct {
        int32_t taken, total;
        uint64_t elapsed_ms;
        const char* line;
    } cases[] = {
        {1024, 4096, 24000, "  1024/4096 packets, 25%, 1:12 left"},
        {32, 96, 8000, "  32/96 packets, 33%, 0:16 left"},
        {4096, 4096, 94000, "  4096/4096 packets, 100%, 0:00 left"},
        {1, 7201, 1000, "  1/7201 packets, 0%, 2:00:00 left"},
        {0, 10, 500, "  0/10 packets, 0%"}, // no pace yet
        {11, 10, 500, "  11/10 packets"},   // the file grew
        {5, 0, 500, "  5 packets"},         // the size was not known
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress_line(c.taken, c.total, c.elapsed_ms, "packets"), c.line);
    // The longest: 4 MiB of image, hours left; with 64 marks above it, every
    // line of the decoration fits 80 columns.
    EXPECT_EQ(progress_line(1, 65536, 1000, "packets"), "  1/65536 packets, 0%, 18:12:15 left");
    EXPECT_EQ(progress_line(24, 200, 6000, "blocks"), "  24/200 blocks, 12%, 0:44 left");
}

struct decorated_console : port_fixture {
    decorated_console() { loader::state.progress_decorated = true; }

    // One packet every 250 ms of virtual time, taken at its first reply read.
    void packets(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the marks, so the line ended by the 32nd packet sees 32 * 250
            // = 8000 ms.
            fake.now_ms += 250;
            progress_mark('R');
            progress_packet_taken();
        }
    }
};

std::string times(int count, const std::string& text) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

TEST_F(decorated_console, every_64_marks_are_followed_by_a_count_line) {
    progress_start(100);
    packets(100);
    EXPECT_EQ(console.text(), times(32, "R*") + "\n  32/100 packets, 32%, 0:17 left\n" +
                                  times(32, "R*") + "\n  64/100 packets, 64%, 0:09 left\n" +
                                  times(32, "R*") + "\n  96/100 packets, 96%, 0:01 left\n" +
                                  times(4, "R*"));
}

TEST_F(decorated_console, the_burner_shows_its_blocks_after_64_columns) {
    loader::state.record.burner_total = 100;
    loader::enter_phase(run_phase::burner);
    loader::reached(run_step::burner_start);
    console_print("C");
    for (int i = 0; i < 70; ++i) {
        fake.now_ms += 150;
        ++loader::state.record.burner_blocks;
        progress_block_taken();
    }
    EXPECT_EQ(console.text(),
              "C" + times(63, "*") + "\n  63/100 blocks, 63%, 0:06 left\n" + times(7, "*"));
}

TEST_F(decorated_console, a_line_ended_by_other_output_counts_its_marks_afresh) {
    progress_start(0);
    packets(10);
    console_print("\nsend_sp_packet:b: ReadFile Failed error = 0 mycount=10\n");
    packets(31);
    progress_mark('\n'); // a reply byte that is a line feed
    packets(32);
    EXPECT_EQ(console.text(), times(10, "R*") +
                                  "\nsend_sp_packet:b: ReadFile Failed error = 0 mycount=10\n" +
                                  times(31, "R*") + "\n" + times(32, "R*") + "\n  73 packets\n");
}

// The prompt leaves the line open, so the first report ends it and the second finds nothing left
// to end.
TEST_F(decorated_console, the_last_line_starts_a_line_of_its_own) {
    console_print("\r\n:");
    note_failure("the burner refused packet %d (ESC)", 2);
    report_not_flashed();
    report_flashed("NEW.ROM", 4096, 94000);
    EXPECT_EQ(console.text(), "\r\n:\n") << "one line end, only where the line was open";
    EXPECT_EQ(console.report(), "not flashed: the burner refused packet 2 (ESC)\n"
                                "flashed NEW.ROM: 4096 packets in 1:34\n");
}

using plain_console = port_fixture;

// 200 marks would fill three lines if decorated; here no line end is added, not even after the
// open prompt.
TEST_F(plain_console, marks_and_last_line_go_out_as_they_are) {
    progress_start(100);
    for (int i = 0; i < 100; ++i) {
        progress_mark('R');
        progress_packet_taken();
    }
    console_print("\r\n:");
    report_flashed("NEW.ROM", 100, 1000);
    EXPECT_EQ(console.text(), times(100, "R*") + "\r\n:");
    EXPECT_EQ(console.report(), "flashed NEW.ROM: 100 packets in 0:01\n");
}

} // namespace
