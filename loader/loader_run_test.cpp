/*
 * Plays whole runs of the loader against a simulated board on a virtual clock and checks what the
 * board received, what the console showed and the exit status. fake_target answers the writes that
 * fake_port hands it and changes between monitor, Ymodem receiver and burner as the dialogue goes
 * on; a behaviour value picks the fault of a run. The first suite covers runs that reach the
 * monitor, the later ones the pauses, failures before the monitor answers, unfit files and the
 * record for the report. A run goes through the port in loader::state, so that must point at the
 * wanted fake first.
 */
#include "loader/loader.h"
#include "loader/sp_sender.h"
#include "loader/state.h"
#include "loader/testing/port_fixture.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string ack = "\x06";

// The target board: its monitor, the monitor's Ymodem receiver, and the
// burner program started by "g". Replies follow the faults of `behaviour`.
struct behaviour {
    std::string dls_reply = "dls\r\nDownload address: 7c0\r\n:";
    // SIZE_MAX is beyond any index counted here, so by default nothing is refused; the packet
    // fields below use it the same way.
    size_t refused_frame = SIZE_MAX;       // every write of this frame (0 header) is NAKed
    std::string burner_signal = ack;       // the burner's answer to "g"
    uint64_t signal_delay_ms = 100;        // after "g": within the first poll cycle
    size_t refused_packet = SIZE_MAX;      // every write of this packet is NAKed
    bool fail_speed_change = false;        // the port refuses new line settings after "speed"
    bool hangup_after_g = false;           // the line fails instead of the burner's signal
    size_t interrupt_at_packet = SIZE_MAX; // Ctrl+C as this packet (0 first) is written
};

// A state machine driven by the loader's writes. yload leads from monitor to ymodem and the empty
// block back; g leads to burner, and EOT or a write of another size back. What arrives is kept in
// order for the test to compare.
struct fake_target {
    behaviour b;
    enum { monitor, ymodem, burner } mode = monitor;
    std::vector<std::string> commands;
    // The port's speed as each command was written, entry for entry with commands.
    std::vector<uint32_t> command_speeds;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<uint8_t>> packets;

    // The sign-on is set for 2000 ms, well within the loader's 30 s wait. The handler keeps a
    // pointer to this object, so the target must live as long as the port is written to.
    void attach(fake_port& fake) {
        fake.arrive("Vorta monitor 1.0: ready\r\n:", 2000);
        fake.on_write = [this](fake_port& f, const std::vector<uint8_t>& bytes) {
            if (mode == ymodem) return on_frame(f, bytes);
            // Size tells a packet from a command: a packet has sp_packet_size bytes and EOT has
            // one, while even the short d command has three with its line end.
            bool packet_or_eot = bytes.size() == sp_packet_size || bytes.size() == 1;
            if (mode == burner && packet_or_eot) return on_packet(f, bytes);
            mode = monitor; // the burner program has ended
            on_command(f, std::string(bytes.begin(), bytes.end()));
        };
    }
    void on_command(fake_port& f, const std::string& text) {
        commands.push_back(text);
        command_speeds.push_back(f.line.speed);
        if (text.starts_with("speed  38")) {
            f.arrive(" 0  \r\n:\r\n:");
            // Set only now, since the same error at the first setup would end the run before the
            // sign-on.
            if (b.fail_speed_change) f.set_line_error = 22;
        } else if (text == "\n\r") {
            f.arrive("\r\n:");
        } else if (text == "dls\n\r") {
            f.arrive(b.dls_reply);
        } else if (text.starts_with("yload")) {
            // From here the writes are blocks; the C asks the sender to begin with CRC blocks, as
            // Ymodem receivers do.
            mode = ymodem;
            f.arrive("C");
        } else if (text.starts_with("g ")) {
            mode = burner;
            // No signal is sent in this case; the port fails with error 5 after the delay instead.
            if (b.hangup_after_g) return f.arrive_failure(5, b.signal_delay_ms);
            f.arrive(b.burner_signal, b.signal_delay_ms);
        } else if (text.starts_with("db") || text == "d\n\r") {
            f.arrive("\r\n0000: 00 00 00\r\n:");
        }
    }
    void on_frame(fake_port& f, const std::vector<uint8_t>& frame) {
        // Acknowledged but not kept in frames, so the block indexes stay free of it.
        if (frame.size() == 1) return f.arrive(ack); // EOT
        // A block equal to the last one is a repeat after a NAK and is kept once, so the index
        // below counts blocks and not attempts.
        if (frames.empty() || frames.back() != frame) frames.push_back(frame);
        // The header block carries number 0 as well; it is told apart by being the first frame,
        // and the closing block by its empty name at byte 3.
        bool null_block = frames.size() > 1 && frame[1] == 0 && frame[3] == 0 && frame[4] == 0;
        // The block just kept has index size - 1: for a burner of 300 bytes, 0 is the header and 3
        // the last data block.
        if (frames.size() - 1 == b.refused_frame) return f.arrive("\x15");
        f.arrive(ack);
        if (null_block) {
            // The one way out of ymodem mode. After a refused block, too, the loader's closing
            // command is recorded only once this block has come.
            mode = monitor;
            f.arrive("\r\n:", 20);
        }
    }
    void on_packet(fake_port& f, const std::vector<uint8_t>& packet) {
        if (packet.size() == 1) { // EOT
            mode = monitor;
            return f.arrive(ack);
        }
        // Repeats are dropped as in on_frame: five attempts at one packet leave one entry.
        if (packets.empty() || packets.back() != packet) packets.push_back(packet);
        // The interrupt falls due at the moment of the write and the packet is still answered, so
        // the sender finishes it and stops before the next.
        if (packets.size() - 1 == b.interrupt_at_packet) f.interrupt_at_ms = f.now_ms;
        f.arrive(packets.size() - 1 == b.refused_packet ? "\x15" : ack);
    }
};

struct run_case {
    // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    behaviour b;
    int status;
    std::vector<std::string> commands; // after "speed  38", "\n\r", "dls"
    std::string message = "";          // printed somewhere in the run
    std::string report = "";           // the run's last line on standard error, when given
    // When the first image packet is written, in ms after "g"; 0 for no check.
    uint64_t first_packet_from_ms = 0;
    uint64_t first_packet_by_ms = 0;
    uint64_t ends_by_ms = 0; // the run's virtual time; 0 for no check
};

// A silent poll cycle after "g": a 200 ms pause and the drain's one empty read.
constexpr uint64_t poll_cycle_ms = 210;
// 640 * 210 = 134400 ms, over two minutes that pass on the virtual clock only.
constexpr uint64_t signal_wait_ms = 640 * poll_cycle_ms;
// The burner's ready wait of the image transfer: 101 empty reads, when the
// signal that ended the poll was its only ACK.
constexpr uint64_t ready_wait_ms = 101 * 10;

// GoogleTest finds this function by its name and shows the case by it; without it a failure would
// print the raw bytes of the struct.
void PrintTo(const run_case& c, std::ostream* os) {
    *os << c.name;
}

// From yload to d. The last two follow even if the image was refused or cut short, so failed runs
// expect this list too.
const std::vector<std::string> full_dialogue = {"yload 7c0:0\n\r", "g 7c0:0\n\r", "db 7c0:0\n\r",
                                                "d\n\r"};
const std::string closing = "speed   96  0  \n\r\n\r";

// port_fixture is already a test class, as its use with TEST_F shows, so only the parameter
// interface is added to it.
class loader_runs : public port_fixture, public ::testing::WithParamInterface<run_case> {};

TEST_P(loader_runs, commands_and_exit_status) {
    const run_case& c = GetParam();
    fake_target target;
    target.b = c.b;
    target.attach(fake);
    // 300 bytes fill three blocks of 128, the last one in part; with the header that makes frames
    // 0 to 3 before the closing block.
    std::string burner = counting_bytes(300);
    // 1000 = 15 * 64 + 40, so 16 packets with 24 bytes of padding in the last.
    std::string image = counting_bytes(1000);
    std::string burner_path = make_file("BURNER.BIN", burner);
    std::string image_path = make_file("IMAGE.ROM", image);
    const char* argv[] = {"vortatrm", burner_path.c_str(), image_path.c_str(), nullptr};

    EXPECT_EQ(loader_run(3, const_cast<char**>(argv)), c.status);

    std::vector<std::string> expected = {"speed  38  0  \n\r\n\r", "\n\r", "dls\n\r"};
    expected.insert(expected.end(), c.commands.begin(), c.commands.end());
    expected.push_back(closing);
    // Compares order and number too, so an extra, missing or repeated command fails the case.
    EXPECT_EQ(target.commands, expected);
    EXPECT_EQ(target.command_speeds.front(), 9600u);
    // The closing command is still sent at 38400, as the port is set back after it. If the port
    // refused the change, it never left 9600.
    EXPECT_EQ(target.command_speeds.back(), c.b.fail_speed_change ? 9600u : 38400u);
    if (!c.b.fail_speed_change) {
        EXPECT_EQ(fake.line.speed, 9600u) << "port back at 9600";
    }
    EXPECT_NE(console.text().find(c.message), std::string::npos) << console.text();
    if (!c.report.empty()) {
        std::string report = console.report();
        // The path lies in the scratch directory and varies, so it is replaced by the bare name
        // before the comparison.
        if (size_t at = report.find(image_path); at != std::string::npos)
            report.replace(at, image_path.size(), "IMAGE.ROM");
        EXPECT_EQ(report, c.report);
    }
    // The status is part of the condition because an ESC after the last poll cycle comes too late
    // and the image goes out.
    if (c.b.burner_signal.starts_with("\x1b") && c.status == exit_not_flashed) {
        EXPECT_TRUE(target.packets.empty());
    }
    // The size picks out the babbling case, the only one with more than 1000 bytes of signal.
    if (c.b.hangup_after_g || c.b.burner_signal.size() > 1000) {
        EXPECT_TRUE(target.packets.empty());
    }
    if (c.b.interrupt_at_packet != SIZE_MAX) {
        // The index counts from 0: an interrupt at packet 2 leaves three packets, the third one
        // being finished.
        EXPECT_EQ(target.packets.size(), c.b.interrupt_at_packet + 1) << "stops after the packet";
        // The last four writes are EOT, db, d and the closing speed command, so the fourth from
        // the end is EOT.
        EXPECT_EQ(fake.writes[fake.writes.size() - 4].bytes, std::vector<uint8_t>{0x04})
            << "the transfer ends with EOT before db, d and the closing sequence";
    }
    if (c.ends_by_ms != 0) {
        EXPECT_LE(fake.now_ms, c.ends_by_ms);
    }
    if (c.first_packet_by_ms != 0) {
        uint64_t g_at = 0, packet_at = 0;
        for (const auto& w : fake.writes) {
            if (w.bytes.size() > 2 && w.bytes[0] == 'g' && w.bytes[1] == ' ') g_at = w.at_ms;
            // An image packet has 67 bytes, which no Ymodem block (133) or command here matches;
            // only the first is timed.
            if (w.bytes.size() == 67 && packet_at == 0) packet_at = w.at_ms;
        }
        // Without a packet the unsigned subtraction below would wrap around, hence a fatal check.
        ASSERT_NE(packet_at, 0u);
        EXPECT_GE(packet_at - g_at, c.first_packet_from_ms);
        EXPECT_LE(packet_at - g_at, c.first_packet_by_ms);
    }
    if (c.status == exit_flashed) {
        std::string received;
        // Skips the header and the closing block; bytes 3 to 130 of a block are its data.
        for (size_t i = 1; i + 1 < target.frames.size(); ++i)
            received.append(target.frames[i].begin() + 3, target.frames[i].begin() + 131);
        // Only the burner's own length is compared, as the last block is filled up from 300 to 384
        // bytes.
        EXPECT_EQ(received.substr(0, burner.size()), burner);
        std::string flashed;
        for (const auto& p : target.packets)
            flashed.append(p.begin() + 2, p.begin() + 66);
        // Here the padding counts: the image must arrive with 24 zeros at its end, 1024 bytes in
        // 16 packets.
        EXPECT_EQ(flashed, image + std::string(24, '\0'));
    }
}

// Starts from a behaviour without faults and applies one change, so a case states only its
// difference. The plain function pointer accepts only lambdas without captures.
behaviour with(void (*change)(behaviour&)) {
    behaviour b;
    change(b);
    return b;
}

// For runs that fail over the download address: nothing comes between dls and the closing command.
const std::vector<std::string> no_transfer = {};
// For a refused burner: g, db and d are never sent.
const std::vector<std::string> burner_only = {"yload 7c0:0\n\r"};

// refused_packet 5 is reported as packet 6, because the behaviour counts from 0 and the message
// from 1. A refused speed change still ends as flashed, since fake_target answers at whatever
// speed the port has.
INSTANTIATE_TEST_SUITE_P(
    cases, loader_runs,
    ::testing::Values(
        run_case{"whole_run",
                 {},
                 exit_flashed,
                 full_dialogue,
                 "Download address: 7c0",
                 "flashed IMAGE.ROM: 16 packets in 0:01\n"},
        run_case{
            "dls_reply_without_digits",
            with([](behaviour& b) { b.dls_reply = "dls\r\nDownload address: none\r\n:"; }),
            exit_not_flashed, no_transfer,
            "Unable to convert Vorta dls address:  none\r\n:\nError getting download address\n"},
        run_case{"no_dls_reply", with([](behaviour& b) { b.dls_reply = ""; }), exit_not_flashed,
                 no_transfer, "Error getting download address\n",
                 "not flashed: no download address from the monitor\n"},
        run_case{"header_block_refused", with([](behaviour& b) { b.refused_frame = 0; }),
                 exit_not_flashed, burner_only, "Ymodem send_frame retry count exceeded\n"},
        run_case{"last_burner_block_refused", with([](behaviour& b) { b.refused_frame = 3; }),
                 exit_not_flashed, burner_only, "Ymodem send_frame retry count exceeded\n"},
        run_case{"esc_after_g", with([](behaviour& b) { b.burner_signal = "\x1b"; }),
                 exit_not_flashed, full_dialogue, "",
                 "not flashed: the burner refused to start (ESC)\n"},
        run_case{"esc_then_ack_in_one_cycle",
                 with([](behaviour& b) { b.burner_signal = "\x1b\x06"; }), exit_not_flashed,
                 full_dialogue, ""},
        // A signal ends the poll at once; the image follows after its ready wait.
        run_case{.name = "x_ack_esc_in_one_cycle",
                 .b = with([](behaviour& b) { b.burner_signal = "x\x06\x1b"; }),
                 .status = exit_flashed,
                 .commands = full_dialogue,
                 .first_packet_from_ms = 200 + ready_wait_ms,
                 .first_packet_by_ms = poll_cycle_ms + ready_wait_ms + 20},
        run_case{.name = "nak_signal_starts_the_transfer",
                 .b = with([](behaviour& b) { b.burner_signal = "\x15"; }),
                 .status = exit_flashed,
                 .commands = full_dialogue,
                 .first_packet_from_ms = 200 + ready_wait_ms,
                 .first_packet_by_ms = poll_cycle_ms + ready_wait_ms + 20},
        // Silence: the image goes anyway once all 640 cycles have passed. An
        // ESC in the last cycle still counts; one just after it is too late.
        run_case{.name = "silence_after_g",
                 .b = with([](behaviour& b) { b.burner_signal = ""; }),
                 .status = exit_flashed,
                 .commands = full_dialogue,
                 .first_packet_from_ms = signal_wait_ms + ready_wait_ms,
                 .first_packet_by_ms = signal_wait_ms + ready_wait_ms + 20},
        run_case{.name = "esc_in_the_last_poll_cycle",
                 .b = with([](behaviour& b) {
                     b.burner_signal = "\x1b";
                     // 134400 - 210 + 100 = 134290 ms: inside the pause of cycle 640, so the drain
                     // after it still reads the ESC.
                     b.signal_delay_ms = signal_wait_ms - poll_cycle_ms + 100;
                 }),
                 .status = exit_not_flashed,
                 .commands = full_dialogue},
        run_case{.name = "esc_after_the_last_poll_cycle",
                 .b = with([](behaviour& b) {
                     b.burner_signal = "\x1b";
                     // 134400 + 50 = 134450 ms: the poll is over and the ready wait, 1010 ms long,
                     // has begun.
                     b.signal_delay_ms = signal_wait_ms + 50;
                 }),
                 .status = exit_flashed,
                 .commands = full_dialogue,
                 .first_packet_from_ms = signal_wait_ms + ready_wait_ms - 20,
                 .first_packet_by_ms = signal_wait_ms + ready_wait_ms + 20},
        run_case{"image_packet_refused", with([](behaviour& b) { b.refused_packet = 5; }),
                 exit_not_flashed, full_dialogue, "R/R/R/R/R/",
                 "not flashed: the burner did not take packet 6 in 5 attempts\n"},
        // A line that fails or sends without pause after "g" ends the wait at
        // once; the closing steps follow, bounded.
        run_case{.name = "hangup_during_the_ready_wait",
                 .b = with([](behaviour& b) { b.hangup_after_g = true; }),
                 .status = exit_not_flashed,
                 .commands = full_dialogue,
                 .report = "not flashed: the line was lost (the device hung up or failed)\n",
                 .ends_by_ms = 20000},
        run_case{.name = "burner_babbles",
                 .b = with([](behaviour& b) { b.burner_signal = std::string(20000, 'x'); }),
                 .status = exit_not_flashed,
                 .commands = full_dialogue,
                 .report = "not flashed: the line sends without pause\n",
                 .ends_by_ms = 20000},
        run_case{.name = "interrupted_during_the_image",
                 .b = with([](behaviour& b) { b.interrupt_at_packet = 2; }),
                 .status = exit_not_flashed,
                 .commands = full_dialogue,
                 .report = "not flashed: interrupted (the monitor and the port were set back "
                           "to 9600)\n"},
        run_case{"speed_change_refused", with([](behaviour& b) { b.fail_speed_change = true; }),
                 exit_flashed, full_dialogue, "SetCommState failed with error 22.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

using loader_timeline = port_fixture;

// The pauses of a run, measured on the virtual clock between the writes.
TEST_F(loader_timeline, pauses_between_the_steps) {
    // Files of a few bytes suffice for the gaps: one data block and one packet.
    fake_target target;
    target.attach(fake);
    std::string burner = make_file("B.BIN", "burner");
    std::string image = make_file("I.ROM", "image");
    const char* argv[] = {"vortatrm", burner.c_str(), image.c_str(), nullptr};
    ASSERT_EQ(loader_run(3, const_cast<char**>(argv)), exit_flashed);

    // The first write with this beginning counts, so a bare line end finds the one after the speed
    // change, the only earlier write being the speed command itself.
    auto written_at = [&](const std::string& start) {
        for (const auto& w : fake.writes)
            if (std::string(w.bytes.begin(), w.bytes.end()).starts_with(start)) return w.at_ms;
        // A fatal check is not allowed in a function that returns a value, so the failure is
        // recorded and 0 returned.
        ADD_FAILURE() << "never written: " << start;
        return uint64_t{0};
    };
    // Told by size: 133 bytes make a Ymodem block (3 + 128 + 2), 67 an image packet.
    auto first_frame_at = [&](size_t size) {
        for (const auto& w : fake.writes)
            if (w.bytes.size() == size) return w.at_ms;
        return uint64_t{0};
    };
    uint64_t speed38 = written_at("speed  38");
    EXPECT_GE(written_at("\n\r") - speed38, 2000u);
    // The upper bound allows 100 ms for draining the input on top of the 2000 ms pause.
    EXPECT_LT(written_at("\n\r") - speed38, 2100u);
    // This second passes inside ymodem_send_file, which sends both yload and the first block.
    EXPECT_GE(first_frame_at(133) - written_at("yload"), 1000u);
    EXPECT_GE(written_at("d\n\r") - written_at("db "), 1000u);
    EXPECT_GE(written_at("speed   96") - written_at("d\n\r"), 1000u);
    // The run may not end right after the command: the reply pause has to follow.
    EXPECT_GE(fake.now_ms - written_at("speed   96"), 1000u);
    EXPECT_GE(first_frame_at(67) - written_at("g "), 200u) << "one poll cycle";
}

using loader_start = port_fixture;

TEST_F(loader_start, wrong_argument_count_prints_usage_and_leaves_the_port) {
    const std::string usage = "Proper command for invoking this application is:\n\n"
                              "   vortatrm bur_pgm_name bios_filename\n\n"
                              "bur_pgm_name must identify the file (with extension) for\n"
                              "   Vorta BUR application for programming your flash\n"
                              "bios_filename must identify the file to be burnt into the flash\n";
    const char* argv[] = {"vortatrm", "a", "b", "c", nullptr};
    // The array stays the same; argc alone decides, one short and then one too many.
    EXPECT_EQ(loader_run(2, const_cast<char**>(argv)), exit_no_monitor);
    EXPECT_EQ(loader_run(4, const_cast<char**>(argv)), exit_no_monitor);
    EXPECT_FALSE(fake.opened);
    EXPECT_EQ(console.text(), usage + usage);
}

// Three runs, each with its own port, and one console whose text grows from run to run. They fail
// at the open, at the first line setup and at the sign-on.
TEST_F(loader_start, failures_before_the_monitor_answers_end_with_status_1) {
    std::string burner = make_file("B.BIN", "burner");
    std::string image = make_file("I.ROM", "image");
    const char* argv[] = {"vortatrm", burner.c_str(), image.c_str(), nullptr};
    char** args = const_cast<char**>(argv);
    const std::string ready = "Serial port COM1 successfully reconfigured.\n"
                              "Power up the target with the A23 jumper installed now\n";

    fake.open_error = 2;
    EXPECT_EQ(loader_run(3, args), exit_no_monitor);
    EXPECT_EQ(console.text(), "CreateFile failed with error 2.\n");

    fake_port unconfigurable;
    unconfigurable.get_line_error = 5;
    // The loader reads its port through this pointer, so the next run uses the new fake instead of
    // the fixture's.
    loader::state.port = &unconfigurable;
    EXPECT_EQ(loader_run(3, args), exit_no_monitor);
    EXPECT_EQ(unconfigurable.opened_name, "COM1");
    EXPECT_TRUE(unconfigurable.writes.empty());

    fake_port silent;
    loader::state.port = &silent;
    EXPECT_EQ(loader_run(3, args), exit_no_monitor);
    EXPECT_TRUE(silent.writes.empty());
    // 3000 empty reads of 10 ms give 30000 ms; 100 ms either way is allowed.
    EXPECT_GE(silent.now_ms, 29900u);
    EXPECT_LE(silent.now_ms, 30100u);
    // The ready lines stand there only twice, as the first run never got its port open.
    EXPECT_EQ(console.text(), "CreateFile failed with error 2.\n" + ready +
                                  "GetCommState failed with error 5.\n"
                                  "Error configuring serial port: 2\n" +
                                  ready +
                                  "Timeout waiting for target reset string. Please try again\n");
    EXPECT_EQ(console.report(), "not flashed: detail of the open failure\n"
                                "not flashed: the port could not be set up\n"
                                "not flashed: no sign-on from the target's monitor\n");
}

// Ctrl+C while the loader waits for the sign-on: nothing was sent yet.
TEST_F(loader_start, interrupted_before_the_monitor_answered_ends_with_status_1) {
    std::string burner = make_file("B.BIN", "burner");
    std::string image = make_file("I.ROM", "image");
    const char* argv[] = {"vortatrm", burner.c_str(), image.c_str(), nullptr};
    // Well before the 30 s budget ends and with no sign-on on its way, so only the interrupt can
    // end the wait.
    fake.interrupt_at_ms = 5000;
    EXPECT_EQ(loader_run(3, const_cast<char**>(argv)), exit_no_monitor);
    EXPECT_TRUE(fake.writes.empty());
    // Two reads of 10 ms may pass before the interrupt is noticed.
    EXPECT_LE(fake.now_ms, 5020u);
    EXPECT_EQ(console.report(), "not flashed: interrupted before the monitor answered\n");
}

// One pair of files of which one is unfit; the test works out which from the burner's kind.
struct unfit_case {
    const char* name;
    const char* burner; // "file" for a good one, else a kind made in the scratch directory
    const char* image;
    std::string message; // on the console; FILE stands for the unfit file's path
    std::string report;  // the last line, the same way
};

void PrintTo(const unfit_case& c, std::ostream* os) {
    *os << c.name;
}

class unfit_files : public port_fixture, public ::testing::WithParamInterface<unfit_case> {
  protected:
    // A file of the given kind; its path.
    std::string make(const std::string& kind, const std::string& name) {
        std::string path = make_file(name, "content");
        // Made and removed at once: this only yields the full path, with nothing left there for
        // the kinds below.
        std::filesystem::remove(path);
        if (kind == "file") return make_file(name, "content");
        if (kind == "empty") return make_file(name, "");
        if (kind == "directory") std::filesystem::create_directory(path);
        // A plain open of a FIFO for reading blocks until a writer comes, so a check that opened
        // it that way would hang the test.
        if (kind == "fifo") mkfifo(path.c_str(), 0600);
        // In the header block a name of 123, a zero and the four digits of 1000 take all 128
        // bytes, leaving none for a zero after them.
        if (kind == "long_name") return make_file(std::string(123, 'n'), counting_bytes(1000));
        return path; // "missing"
    }
};

// Both files are checked before the port is opened: the board sees nothing.
TEST_P(unfit_files, end_the_run_before_the_port_with_status_1) {
    const unfit_case& c = GetParam();
    std::string burner = make(c.burner, "BURNER.BIN");
    std::string image = make(c.image, "IMAGE.ROM");
    // Exactly one file is unfit per case: if the burner is a good one, it is the image.
    // std::string makes the comparison one of text, not of pointers.
    const std::string& unfit = std::string(c.burner) != "file" ? burner : image;
    const char* argv[] = {"vortatrm", burner.c_str(), image.c_str(), nullptr};
    EXPECT_EQ(loader_run(3, const_cast<char**>(argv)), exit_no_monitor);
    EXPECT_FALSE(fake.opened);
    EXPECT_TRUE(fake.writes.empty());
    // Each expected text must contain FILE, because replace throws when find has found nothing.
    auto named = [&](std::string text) {
        text.replace(text.find("FILE"), 4, unfit);
        return text;
    };
    // Only the beginning is compared, so a case may leave out the rest of a long message.
    EXPECT_EQ(console.text().substr(0, named(c.message).size()), named(c.message));
    EXPECT_EQ(console.report(), named(c.report));
}

INSTANTIATE_TEST_SUITE_P(
    cases, unfit_files,
    ::testing::Values(
        unfit_case{"missing_burner", "missing", "file",
                   "Error opening file FILE: process aborted\n",
                   "not flashed: cannot open FILE: No such file or directory\n"},
        unfit_case{"missing_image", "file", "missing", "Error opening file FILE: process aborted\n",
                   "not flashed: cannot open FILE: No such file or directory\n"},
        unfit_case{"directory_as_burner", "directory", "file",
                   "Error: FILE is not a regular file: process aborted\n",
                   "not flashed: FILE is not a regular file\n"},
        unfit_case{"fifo_as_image", "file", "fifo",
                   "Error: FILE is not a regular file: process aborted\n",
                   "not flashed: FILE is not a regular file\n"},
        unfit_case{"empty_image", "file", "empty",
                   "Error: image file FILE is empty: process aborted\n",
                   "not flashed: the image FILE is empty\n"},
        unfit_case{
            "burner_name_too_long_for_the_header", "long_name", "file",
            "Error: burner file name FILE is too long for the Ymodem header block",
            "not flashed: the burner's name FILE is too long for the Ymodem header block\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

using loader_record = port_fixture;

// What the run keeps for the report: the steps at the times their commands
// went out, the blocks, packets and NAKs of each stage, the target's text and
// the last line.
TEST_F(loader_record, steps_counts_text_and_last_line) {
    // refused_packet 3 lets packets 0 to 2 through and NAKs the fourth five times, hence 3 taken,
    // 5 NAKs and "packet 4" in the last line.
    struct {
        behaviour b;
        int32_t packets, image_naks;
        const char* last_line;
    } cases[] = {
        {{}, 16, 0, "flashed "},
        {{.refused_packet = 3},
         3,
         5,
         "not flashed: the burner did not take packet 4 in 5 attempts"},
    };
    for (const auto& c : cases) {
        fresh_port();
        fake_target target;
        target.b = c.b;
        target.attach(fake);
        std::string burner = make_file("B.BIN", counting_bytes(300));
        std::string image = make_file("I.ROM", counting_bytes(1000));
        // Called directly, so loader_run's check of the files is passed over.
        flash_board("COM1", burner.c_str(), image.c_str());

        const run_record& r = loader::state.record;
        // Times in the record count from start_ms, so the write's time is brought to the same
        // base; -2, for a command never sent, cannot equal the time of a step that was reached.
        auto sent_at = [&](const std::string& start) {
            for (const auto& w : fake.writes)
                if (std::string(w.bytes.begin(), w.bytes.end()).starts_with(start))
                    return static_cast<int64_t>(w.at_ms - r.start_ms);
            return int64_t{-2};
        };
        auto at = [&](run_step step) { return r.at[static_cast<size_t>(step)]; };
        // Equal, not merely close: the step is marked right before its command, and no virtual
        // time passes between.
        EXPECT_EQ(at(run_step::speed_change), sent_at("speed  38"));
        EXPECT_EQ(at(run_step::burner_start), sent_at("yload"));
        EXPECT_EQ(at(run_step::ready), sent_at("g "));
        EXPECT_EQ(at(run_step::closing), sent_at("speed   96"));
        // Steps stand in the order they are reached; two may share a time, so equal neighbours are
        // fine.
        for (size_t i = 1; i < run_step_count; ++i)
            EXPECT_LE(r.at[i - 1], r.at[i]) << run_step_names[i];
        EXPECT_EQ(r.phase, run_phase::done);
        // The data blocks of 300 bytes; the header and closing blocks are not counted.
        EXPECT_EQ(r.burner_blocks, 3);
        EXPECT_EQ(r.burner_total, 3);
        EXPECT_EQ(r.burner_naks, 0);
        EXPECT_EQ(loader::state.image_transfer.packets_taken, c.packets);
        // The whole image's 16 packets, even when the transfer stopped after three.
        EXPECT_EQ(r.image_total, 16);
        EXPECT_EQ(r.image_naks, c.image_naks);
        EXPECT_TRUE(r.monitor_text.starts_with("Vorta monitor 1.0: ready\r\n:")) << r.monitor_text;
        EXPECT_TRUE(r.last_line.starts_with(c.last_line)) << r.last_line;
        // The virtual clock starts at 0 and only this run moves it, so its reading is the run's
        // length.
        EXPECT_EQ(r.end_ms - r.start_ms, fake.now_ms);
    }
}
