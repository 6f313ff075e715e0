// The aborted read of send_sp_packet on the fake port. A Win32 host reports
// it (error 995) only for a cancelled read, which no host call made under Wine
// causes, so this test is built and run with the Windows program as well.
#include "loader/sp_sender.h"
#include "loader/testing/port_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each host's code for an aborted read, and a failure of that host that is
// not an abort.
struct host_errors {
    const char* host;
    int aborted;
    int other; // EIO; ERROR_NOT_READY, what a hung-up line gives under Wine
};

void PrintTo(const host_errors& h, std::ostream* os) {
    *os << h.host;
}

class sp_read_errors : public port_fixture, public ::testing::WithParamInterface<host_errors> {};

TEST_P(sp_read_errors, an_aborted_read_pauses_and_counts_as_empty_any_other_failure_ends) {
    const host_errors& h = GetParam();
    sp_packet packet{};
    const std::string ten_aborted = "RXRXRXRXRXRXRXRXRXRX";
    struct {
        std::vector<int> failures; // the reply's reads fail with these in turn, then an ACK
        int result;
        std::string marks; // %d: `shown`, then mycount
        int shown;
        uint64_t min_ms; // virtual time the packet takes at least
    } cases[] = {
        {{h.aborted}, 1, "RXR*", 0, 1000},
        {std::vector<int>(10, h.aborted), 0,
         ten_aborted + "\nsend_sp_packet:b: ReadFile Failed error = %d mycount=%d\n", h.aborted,
         10000},
        {{h.other}, 0, "Rsend_sp_packet:a: ReadFile Failed error = %d\n", h.other, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marks);
        fake_port line;
        line.timeouts = fake.timeouts;
        line.aborted_error = h.aborted;
        loader::state.port = &line;
        console_capture out;
        line.on_write = [&](fake_port& f, const std::vector<uint8_t>&) {
            for (int error : c.failures)
                f.arrive_failure(error);
            f.arrive("\x06", 1);
        };
        EXPECT_EQ(send_sp_packet(packet), c.result);
        char marks[200];
        std::snprintf(marks, sizeof marks, c.marks.c_str(), c.shown, loader::state.mycount);
        EXPECT_EQ(out.text(), marks);
        EXPECT_GE(line.now_ms, c.min_ms);
    }
}

INSTANTIATE_TEST_SUITE_P(hosts, sp_read_errors,
                         ::testing::Values(host_errors{"posix", fake_port::posix_aborted_error, 5},
                                           host_errors{"win32", fake_port::win32_aborted_error,
                                                       21}),
                         [](const auto& info) { return std::string(info.param.host); });

} // namespace
