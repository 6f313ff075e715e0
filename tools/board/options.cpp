// The board's command line and its fault scripts.
#include "tools/board/board.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace board {

namespace {

// Goes to stdout for --help and to stderr after a bad command line.
constexpr const char* usage_text =
    "usage: vortaboard [options] [-- loader [args...]]\n"
    "       vortaboard --help | --version\n"
    "Plays the target board on a pseudo-terminal: ROM monitor, Ymodem receiver, burner.\n"
    "With a loader command it starts it with VORTATRM_COM1 set to the line and ends\n"
    "with its exit status (124 if it had to be stopped); otherwise it prints the\n"
    "line's path and plays the board until the run has ended.\n"
    "  --out DIR          keep what was received here (default .)\n"
    "  --pace             pace the line at the board's speed, 10 bits a byte\n"
    "  --power-up MS      sign-on this long after the loader has set its port up (200)\n"
    "  --no-signon        the board never answers\n"
    "  --signon TEXT      sign-on text, ending in the prompt\n"
    "  --dls-reply TEXT   the monitor's answer to \"dls\" (before its prompt)\n"
    "  --ready TEXT       the burner's first burst after \"g\" (default \\x06)\n"
    "  --frame K:SCRIPT   answers to Ymodem frame K (0 = header) before it is taken\n"
    "  --packet K:SCRIPT  answers to packet K (1 = first) before it is taken\n"
    "  --silent-from K    the burner answers nothing from packet K on\n"
    "  --nak-first-eot    answer NAK to the first EOT of each transfer\n"
    "  --babble-after CMD after the monitor's command CMD (or \"signon\") send noise\n"
    "                     without pause until the run ends\n"
    "  --burner-hangup    the burner hangs the line up instead of its ready burst\n"
    "  --interrupt-at-packet K  send SIGINT to the loader as packet K arrives\n"
    "  --rb DIR           hand the \"yload\" transfer to lrzsz `rb -y` run in DIR\n"
    "  --timeout S        stop the loader after S seconds (600)\n"
    "  --boards N         play N boards, each on a line of its own, and start the\n"
    "                     loader with --port LINE for each, before its arguments;\n"
    "                     board K keeps its records in DIR/boardK\n"
    "  --board K:OPTIONS  board K (1 = first) also takes these options (words\n"
    "                     separated by blanks), e.g. --board '3:--no-signon'\n"
    "SCRIPT: comma-separated nak, esc, silent, hangup or 0xHH, each optionally *N.\n"
    "TEXT: \\r \\n \\t \\\\ and \\xHH stand for their bytes.\n";

// Turns one word of a script, already without its *N, into a reply. A byte needs exactly two hex
// digits: "0x06" gives the byte 6, while "0x6" is refused. On false, r is left as it was.
bool parse_reply(const std::string& word, reply& r) {
    if (word == "nak")
        r = {reply_kind::nak, 0};
    else if (word == "esc")
        r = {reply_kind::esc, 0};
    else if (word == "silent")
        r = {reply_kind::silent, 0};
    else if (word == "hangup")
        r = {reply_kind::hangup, 0};
    else if (word.size() == 4 && word.compare(0, 2, "0x") == 0 && isxdigit(word[2]) &&
             isxdigit(word[3]))
        r = {reply_kind::byte, static_cast<uint8_t>(strtoul(word.c_str() + 2, nullptr, 16))};
    else
        return false;
    return true;
}

// "K:SCRIPT" into faults[K].
bool parse_fault(const char* arg, std::map<int, reply_script>& faults) {
    char* end = nullptr;
    long index = strtol(arg, &end, 10);
    // Refuses a missing number, a missing colon and a negative K. K = 0 is allowed because
    // Ymodem's header is frame 0.
    if (end == arg || *end != ':' || index < 0) return false;
    // The script is appended, so giving the option twice for the same K plays the second script
    // after the first.
    return parse_reply_script(end + 1, faults[static_cast<int>(index)]);
}

// "K:OPTIONS" into options.board_words[K], split at blanks.
bool parse_board_words(const char* arg) {
    char* end = nullptr;
    long index = strtol(arg, &end, 10);
    // Boards count from 1, as run_boards looks them up. The words themselves are not checked here:
    // the board's own process parses them, and if it refuses one it ends without printing a line,
    // which run_boards reports as a board that did not start.
    if (end == arg || *end != ':' || index < 1) return false;
    std::vector<std::string>& words = state.options.board_words[static_cast<int>(index)];
    std::string word;
    // The loop also visits the closing zero, so that the last word is stored before it ends. Runs
    // of blanks give no empty words: "3:--pace  --no-signon" yields two. Quotes have no meaning
    // here, so a value given this way cannot contain a blank.
    for (const char* c = end + 1;; ++c) {
        if (*c == '\0' || *c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == '\0') break;
        } else {
            word += *c;
        }
    }
    return true;
}

// The whole argument must be a number that is not negative: "5s" and an empty string are refused.
// Fractions pass, and callers that need an int cut them off, so --boards 2.9 means 2.
bool parse_number(const char* arg, double& out) {
    char* end = nullptr;
    out = strtod(arg, &end);
    return end != arg && *end == '\0' && out >= 0;
}

// Handles the options that take a value. A number out of range makes its condition false, and as
// no later branch matches the same name, the option ends in the final else and is reported as bad.
bool parse_one(const std::string& opt, const char* arg) {
    double n = 0;
    if (opt == "--out")
        state.options.out_dir = arg;
    else if (opt == "--boards" && parse_number(arg, n) && n >= 1 && n <= 64)
        state.options.boards = static_cast<int>(n);
    else if (opt == "--board")
        return parse_board_words(arg);
    else if (opt == "--power-up" && parse_number(arg, n))
        state.options.power_up_ms = static_cast<int>(n);
    else if (opt == "--signon")
        state.options.signon = unescape(arg);
    else if (opt == "--dls-reply")
        state.options.dls_reply = unescape(arg);
    else if (opt == "--ready")
        state.options.ready = unescape(arg);
    else if (opt == "--frame")
        return parse_fault(arg, state.options.frame_faults);
    else if (opt == "--packet")
        return parse_fault(arg, state.options.packet_faults);
    else if (opt == "--silent-from" && parse_number(arg, n) && n >= 1)
        state.options.silent_from_packet = static_cast<int>(n);
    else if (opt == "--babble-after")
        state.options.babble_after = arg;
    else if (opt == "--interrupt-at-packet" && parse_number(arg, n) && n >= 1)
        state.options.interrupt_at_packet = static_cast<int>(n);
    else if (opt == "--rb")
        state.options.rb_dir = arg;
    else if (opt == "--timeout" && parse_number(arg, n))
        state.options.timeout_s = n;
    else
        return false;
    return true;
}

} // namespace

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < text.size() && isxdigit(text[i + 1]) &&
                 isxdigit(text[i + 2])) {
            // Here i is at the x. For \x06 the two digits after it give the byte 6 and are then
            // skipped. With fewer than two hex digits the x falls to the last branch and stands
            // for itself, as does any other unknown character after a backslash.
            out += static_cast<char>(strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

// Appends the replies to out with each *N written out, so that a reply's position is the arrival
// it answers: "nak*2,esc" becomes nak, nak, esc. On false, out may already hold the words before
// the bad one.
bool parse_reply_script(const std::string& text, reply_script& out) {
    size_t start = 0;
    // With <=, an empty text or a trailing comma still yields one empty word, which parse_reply
    // refuses.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string word = text.substr(start, comma == std::string::npos ? comma : comma - start);
        long times = 1;
        size_t star = word.find('*');
        if (star != std::string::npos) {
            char* end = nullptr;
            times = strtol(word.c_str() + star + 1, &end, 10);
            // A star without digits leaves times at 0 and is refused here too.
            if (*end != '\0' || times < 1) return false;
            word.resize(star);
        }
        reply r{};
        if (!parse_reply(word, r)) return false;
        out.insert(out.end(), static_cast<size_t>(times), r);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// Arrivals count from 1. With the script nak, nak, esc, arrivals 1 to 3 get a reply and the fourth
// gets null, which tells the caller to treat the frame normally. The pointer leads into the map's
// own script, so it holds only while that script is unchanged.
const reply* scripted_reply(const std::map<int, reply_script>& faults, int index, int arrival) {
    auto it = faults.find(index);
    if (it == faults.end() || arrival < 1 || static_cast<size_t>(arrival) > it->second.size())
        return nullptr;
    return &it->second[static_cast<size_t>(arrival - 1)];
}

// The caller passes its own answer function so that scripted replies go through its bookkeeping;
// the burner counts its NAKs there. Only the line is acted on here: after an ESC the caller must
// leave its transfer itself.
void play_reply(const reply& r, double (*answer)(uint8_t)) {
    switch (r.kind) {
    case reply_kind::hangup:
        line_hangup();
        break;
    case reply_kind::silent:
        break;
    case reply_kind::nak:
        answer(nak);
        break;
    case reply_kind::esc:
        answer(esc);
        break;
    case reply_kind::byte:
        answer(r.value);
        break;
    }
}

bool parse_options(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        if (opt == "--") {
            // Everything after "--" belongs to the loader and is not examined. A "--" with nothing
            // behind it is an error, whereas without "--" the loader's arguments stay empty and
            // run_boards prints the lines instead.
            state.options.loader_argv.assign(argv + i + 1, argv + argc);
            return !state.options.loader_argv.empty() || (fputs(usage_text, stderr), false);
        }
        if (opt == "--help") {
            fputs(usage_text, stdout);
            exit(0);
        }
        if (opt == "--version") {
            printf("vortaboard %s\n", PROGRAM_VERSION);
            exit(0);
        }
        // These three are kept out of common_args, which run_boards hands to each board's process:
        // a copied --boards would make that process start boards again, and the output directory
        // must differ per board.
        bool own = opt == "--boards" || opt == "--board" || opt == "--out";
        if (!own) state.options.common_args.push_back(opt);
        if (opt == "--pace")
            state.options.pace = true;
        else if (opt == "--no-signon")
            state.options.no_signon = true;
        else if (opt == "--nak-first-eot")
            state.options.nak_first_eot = true;
        else if (opt == "--burner-hangup")
            state.options.burner_hangup = true;
        else if (i + 1 < argc && parse_one(opt, argv[i + 1])) {
            // The value is passed on in its raw form, escapes included, because the board's
            // process parses it again.
            if (!own) state.options.common_args.push_back(argv[i + 1]);
            i++;
        } else {
            fprintf(stderr, "vortaboard: bad option or value: %s\n%s", opt.c_str(), usage_text);
            return false;
        }
    }
    return true;
}

} // namespace board
