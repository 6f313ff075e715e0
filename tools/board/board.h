// Simulated target board for vortatrm, behind one pseudo-terminal.
//
// The board plays the three parties that answer the loader on a real line: the
// ROM monitor (sign-on, prompt ':', echo, the commands "speed", "dls", "yload",
// "g", "db", "d"), the monitor's Ymodem receiver behind "yload", and the burner
// program started by "g" (ready byte, simple 67-byte packets, EOT). It keeps
// what it received in an output directory and can pace the line like a real
// one (10 bits a byte at the monitor's speed). Options inject faults.
//
// Plain procedural code over the globals below; one thread, one event loop
// (run.cpp). Each role owns one file: monitor.cpp, ymodem_receiver.cpp,
// burner.cpp, rb_bridge.cpp; the receiver and the burner collect their frames
// with frame_assembler.cpp and answer scripted faults with play_reply
// (options.cpp). The line (pty, pacing, speeds) is line.cpp and everything
// written to the output directory goes through record.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace board {

// Control bytes shared by the monitor's transfer protocols.
constexpr uint8_t soh = 0x01;
constexpr uint8_t eot = 0x04;
constexpr uint8_t ack = 0x06;
constexpr uint8_t nak = 0x15;
constexpr uint8_t esc = 0x1B;

// One scripted answer to one arrival of a frame or packet.
enum class reply_kind { nak, esc, byte, silent, hangup };
struct reply {
    reply_kind kind;
    uint8_t value; // the byte sent for reply_kind::byte
};
// Answers for the first arrivals of one frame or packet; later arrivals are
// answered normally.
using reply_script = std::vector<reply>;

struct board_options {
    std::string out_dir = ".";
    bool pace = false;
    int power_up_ms = 200; // from the moment the loader has set its port up
    bool no_signon = false;
    std::string signon = "\r\nVorta ROM monitor 2.1\r\n:";
    std::string dls_reply = "\r\nDownload address: 7c0\r\n";
    std::string ready = "\x06";                // the burner's first burst after "g"
    std::map<int, reply_script> frame_faults;  // by frame index, 0 = header block
    std::map<int, reply_script> packet_faults; // by packet number, 1 = first
    int silent_from_packet = 0;                // 0: never
    bool nak_first_eot = false;
    std::string babble_after; // after this command ("signon" for the sign-on): noise without pause
    bool burner_hangup = false;  // the burner hangs the line up instead of its ready burst
    int interrupt_at_packet = 0; // SIGINT to the loader as this packet arrives; 0: never
    std::string rb_dir;          // non-empty: the "yload" transfer goes to lrzsz rb run there
    double timeout_s = 600;
    std::vector<std::string> loader_argv; // empty: print the line's path and wait
    int boards = 0; // more than 1: that many boards, each a board process of its own
    std::map<int, std::vector<std::string>> board_words; // --board K:OPTIONS, by board (1 = first)
    std::vector<std::string> common_args;                // the options every board of --boards gets
};

// Parses the command line into `state.options`; prints the reason and returns false
// on a bad one.
bool parse_options(int argc, char** argv);
// "nak*5,0x43,esc" -> script; false on a bad token.
bool parse_reply_script(const std::string& text, reply_script& out);
// Turns \r \n \t \\ \xHH in an option's text into the bytes they name.
std::string unescape(const std::string& text);

// Seconds since the board started.
double now_s();

// --- line.cpp: the pseudo-terminal and its pacing ---
bool line_open();
// True once the loader has put its port into raw mode (the user may power up).
bool line_configured();
void line_send(const std::string& bytes);
double line_send_byte(uint8_t b); // returns when the byte is all on the loader's side
void line_hangup();
// From now on the board sends noise without pause (no ':', ACK, NAK or ESC in it).
void line_babble();
// Waits until input arrives or `deadline`, reads it and queues it for delivery.
void line_poll(double deadline);
// Hands each byte whose paced arrival time has come to the active role;
// returns the time of the next pending arrival (or a large value).
double line_deliver();
// Writes the queued bytes whose paced time has come; returns the next such time.
double line_flush();
bool line_idle(); // nothing queued in either direction

// Creates the output directory (and its parents) or says why it cannot be
// used; the rehearsal starts only with a directory it can write.
bool make_out_dir(const std::string& dir);

// Replaces this process by the program `path` (null: args[0], looked up in
// PATH) with these arguments; on failure prints why and ends with `failure`.
[[noreturn]] void exec_args(std::vector<std::string>& args, const char* path, int failure);

// --- boards.cpp: several boards at once ---
// Starts one board process per board, each on its own line and with its own
// output directory DIR/boardK and fault options, then the loader with one
// --port per board; ends them once the loader has ended, and returns its
// status.
int run_boards(const char* program);

// --- run.cpp: the event loop and the active role ---
int run_board(); // the board's exit status: the loader's, 124 if stopped, 125 on set-up failure
void signal_loader(int signal); // when the board started the loader
enum class board_mode { off, monitor, ymodem, bridge, burner, hung };

// The board's state: one simulated board per process (--boards starts one
// process per board).
struct state_value {
    board_options options;
    // The line (line.cpp).
    int master_fd = -1;        // -1 once the board has hung the line up
    long monitor_speed = 9600; // the board's own line speed
    long loader_speed = 0;     // the loader's port speed, as last seen
    std::string slave_path;
    double delivered_byte_start = 0; // when the byte being handed on began to arrive
    board_mode mode = board_mode::off;
    // The monitor (monitor.cpp).
    bool monitor_signed_on = false;
    bool monitor_back_at_9600 = false; // a "speed" command has brought the line back down
    // The burner program as the Ymodem receiver stored it, for "g", "db" and "d".
    std::vector<uint8_t> burner_memory;
    bool burner_loaded = false;
};
extern state_value state;
void set_mode(board_mode m);
void deliver_byte(uint8_t b);

// --- monitor.cpp ---
void monitor_byte(uint8_t b);
double monitor_tick(double now); // sign-on timer; returns its next event time
void monitor_prompt();

// --- ymodem_receiver.cpp ---
void ymodem_start(double now);
void ymodem_byte(uint8_t b);
double ymodem_tick(double now);
void ymodem_finish_record(); // once, when the batch ends or the run does

// --- rb_bridge.cpp ---
bool bridge_start();
void bridge_byte(uint8_t b);
double bridge_tick(double now);
void bridge_stop();

// --- burner.cpp ---
void burner_start(double now);
void burner_byte(uint8_t b);
double burner_tick(double now);
void burner_finish_record(); // once, when the transfer ends or the run does

// --- frame_assembler.cpp: the frames of the Ymodem receiver and the burner ---
// What a role's frames are: `size` bytes from SOH on, a frame whose bytes stop
// coming for gap_limit_s is dropped. The role is told of each start (the
// sender's writes, retransmissions included, are counted in the summary under
// sent_key; the first marks the phase phase_name), each whole frame and each
// EOT between frames; a stray byte there is only logged under `name`.
struct frame_kind {
    const char* name;
    size_t size;
    double gap_limit_s;
    const char* sent_key;
    const char* phase_name;
    void (*on_start)();
    void (*on_frame)(const std::vector<uint8_t>& frame);
    void (*on_eot)();
};
class frame_assembler {
  public:
    explicit frame_assembler(const frame_kind& kind);
    void take(uint8_t b);
    // Drops a frame whose bytes stopped coming; the bytes it had (the role
    // answers NAK), 0 when there was none.
    size_t cut_short(double now);
    double deadline() const; // when the frame under way would be cut short
    double stage_start() const { return stage_start_; } // the first frame began; -1 before
  private:
    const frame_kind& kind_;
    std::vector<uint8_t> bytes_;
    double last_byte_at_ = 0;
    double stage_start_ = -1;
    long sent_ = 0;
};

// --- faults: what to answer to the n-th arrival of frame/packet `index` ---
// Returns nullptr when the arrival is answered normally.
const reply* scripted_reply(const std::map<int, reply_script>& faults, int index, int arrival);
// Answers as the scripted reply says, through the role's `answer` (which
// counts the NAKs), or hangs the line up.
void play_reply(const reply& r, double (*answer)(uint8_t));

// --- record.cpp: what the board keeps ---
void record_open();
void log_event(const char* fmt, ...) __attribute__((format(PRINTF_FORMAT, 1, 2)));
void phase(const char* name); // a timeline mark
void record_transcript(uint8_t b);
void record_monitor_byte(uint8_t b);
void record_command(const std::string& line);
void summary_set(const std::string& key, const std::string& value);
void summary_set(const std::string& key, long value);
void summary_set_seconds(const std::string& key, double seconds);
void write_file(const std::string& name, const std::vector<uint8_t>& data);
void record_close(); // writes summary.txt and timeline.txt

} // namespace board
