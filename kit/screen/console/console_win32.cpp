// The Windows console back end: the screen model's cells written into the
// console with WriteConsoleOutputW (a PC attribute is the console's own;
// code page 437 as Unicode), key events read with ReadConsoleInputW and
// turned into key words by console_keys.cpp. Ctrl+C comes through the
// console's control handler and reaches the key reader as key::ctrl_c, as
// the terminal back end reads it. The console is given back on every way
// out: end_process, exit (atexit), Ctrl+Break and the window closed; what it
// showed in its window, its cursor, colours, modes and sizes are saved at
// start and put back. A console smaller than 80x25 is grown when it can be
// (console_size.cpp), else refused.
#include "kit/screen/console/console_keys.h"
#include "kit/screen/console/console_size.h"
#include "kit/screen/cp437.h"
#include "kit/screen/state.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace kit {
using namespace detail;

// What the console was when the program took it, to be put back.
struct console_as_found {
    CONSOLE_SCREEN_BUFFER_INFO info;
    CONSOLE_CURSOR_INFO cursor;
    DWORD input_mode;
    bool resized;
    std::vector<CHAR_INFO> cells; // the window's content, row by row
};

// Windows' status of a console program ended by Ctrl+C or Ctrl+Break.
constexpr int ended_by_console = static_cast<int>(0xC000013A);

static HANDLE output = INVALID_HANDLE_VALUE, input = INVALID_HANDLE_VALUE;
static console_as_found found;
// The control handler gives the console back on a thread of its own: it and
// drawing take turns.
static CRITICAL_SECTION console_lock;
static volatile LONG taken = 0;          // the program's screen is in the console
static volatile LONG ctrl_c_pressed = 0; // by the control handler, for the key reader
static SMALL_RECT window_area;       // the window in buffer positions; the screen at its top left
static std::vector<CHAR_INFO> shown; // what the window shows now
static std::deque<uint16_t> keys;    // key words read from the console, not yet taken

static int width_of(const SMALL_RECT& r) {
    return r.Right - r.Left + 1;
}
static int height_of(const SMALL_RECT& r) {
    return r.Bottom - r.Top + 1;
}

// Cells between the console and memory one row at a time: a call moves at
// most 64 KB.
static void copy_rows(std::vector<CHAR_INFO>& cells, const SMALL_RECT& area, bool write) {
    const int width = width_of(area);
    for (int row = 0; row < height_of(area); ++row) {
        SMALL_RECT line = {area.Left, static_cast<SHORT>(area.Top + row), area.Right,
                           static_cast<SHORT>(area.Top + row)};
        CHAR_INFO* from = cells.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        COORD size = {static_cast<SHORT>(width), 1};
        if (write)
            WriteConsoleOutputW(output, from, size, {0, 0}, &line);
        else
            ReadConsoleOutputW(output, from, size, {0, 0}, &line);
    }
}

static CHAR_INFO cell_of(const cell& c) {
    CHAR_INFO out;
    out.Char.UnicodeChar = static_cast<WCHAR>(cp437_unicode(c.ch));
    out.Attributes = c.attr;
    return out;
}

// The screen model in the window's top left, the rest of a larger window
// blank; only the rows that changed since the last look are written.
static void console_show() {
    if (!taken) return;
    EnterCriticalSection(&console_lock);
    const int width = width_of(window_area), height = height_of(window_area);
    std::vector<CHAR_INFO> now(static_cast<size_t>(width) * static_cast<size_t>(height),
                               cell_of({' ', 0x07}));
    for (int row = 0; row < screen_rows && row < height; ++row)
        for (int col = 0; col < screen_cols && col < width; ++col)
            now[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)] =
                cell_of(state.screen[row][col]);
    if (shown.size() != now.size()) shown.clear();
    for (int row = 0; row < height; ++row) {
        auto begin = now.begin() + row * width;
        if (!shown.empty() &&
            std::equal(begin, begin + width, shown.begin() + row * width, [](auto& a, auto& b) {
                return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
            }))
            continue;
        std::vector<CHAR_INFO> line(begin, begin + width);
        SMALL_RECT area = {window_area.Left, static_cast<SHORT>(window_area.Top + row),
                           window_area.Right, static_cast<SHORT>(window_area.Top + row)};
        copy_rows(line, area, true);
    }
    shown = std::move(now);
    CONSOLE_CURSOR_INFO cursor = {found.cursor.dwSize, state.hw_cursor.hidden ? FALSE : TRUE};
    SetConsoleCursorInfo(output, &cursor);
    SetConsoleCursorPosition(output, {static_cast<SHORT>(window_area.Left + state.hw_cursor.col),
                                      static_cast<SHORT>(window_area.Top + state.hw_cursor.row)});
    LeaveCriticalSection(&console_lock);
}

static console_extent extent(COORD size) {
    return {size.X, size.Y};
}
static console_extent extent(const SMALL_RECT& r) {
    return {width_of(r), height_of(r)};
}

// Sets the buffer and window sizes of a plan, the window keeping its top
// left where the buffer allows it. The buffer grows before the window and
// shrinks after it: a window never reaches beyond its buffer.
static bool apply_sizes(console_extent buffer, console_extent window, SMALL_RECT from) {
    SHORT left = from.Left, top = from.Top;
    if (left + window.columns > buffer.columns)
        left = static_cast<SHORT>(buffer.columns - window.columns);
    if (top + window.rows > buffer.rows) top = static_cast<SHORT>(buffer.rows - window.rows);
    SMALL_RECT area = {left, top, static_cast<SHORT>(left + window.columns - 1),
                       static_cast<SHORT>(top + window.rows - 1)};
    COORD size = {static_cast<SHORT>(buffer.columns), static_cast<SHORT>(buffer.rows)};
    CONSOLE_SCREEN_BUFFER_INFO now;
    GetConsoleScreenBufferInfo(output, &now);
    bool growing = buffer.columns >= now.dwSize.X && buffer.rows >= now.dwSize.Y;
    if (growing)
        return SetConsoleScreenBufferSize(output, size) &&
               SetConsoleWindowInfo(output, TRUE, &area);
    return SetConsoleWindowInfo(output, TRUE, &area) && SetConsoleScreenBufferSize(output, size);
}

// Takes the window as it now stands as the screen's place, after a change
// of size growing it again to 80x25 where it became smaller.
static void take_window() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) return;
    console_plan plan = plan_console(extent(info.dwSize), extent(info.srWindow),
                                     extent(GetLargestConsoleWindowSize(output)));
    if (plan.resized && !plan.refused && apply_sizes(plan.buffer, plan.window, info.srWindow))
        GetConsoleScreenBufferInfo(output, &info);
    window_area = info.srWindow;
    shown.clear(); // all drawn anew
}

static void console_give_back() {
    if (InterlockedExchange(&taken, 0) == 0) return;
    EnterCriticalSection(&console_lock);
    const CONSOLE_SCREEN_BUFFER_INFO& info = found.info;
    if (found.resized) apply_sizes(extent(info.dwSize), extent(info.srWindow), info.srWindow);
    SetConsoleWindowInfo(output, TRUE, &info.srWindow);
    copy_rows(found.cells, info.srWindow, true);
    SetConsoleTextAttribute(output, info.wAttributes);
    SetConsoleCursorInfo(output, &found.cursor);
    SetConsoleCursorPosition(output, info.dwCursorPosition);
    SetConsoleMode(input, found.input_mode);
    LeaveCriticalSection(&console_lock);
}

// Ctrl+C is noted, and a focus event put into the console's input wakes the
// key reader, which takes it as key::ctrl_c in turn with the other keys (a
// key event of Ctrl+C put there would come back to this handler). Ctrl+Break
// and the end of the console's window (or of the session) end the program
// at once, the console given back and the ending file written, with Windows'
// own status for it.
static BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT) {
        InterlockedExchange(&ctrl_c_pressed, 1);
        INPUT_RECORD record = {};
        record.EventType = FOCUS_EVENT;
        record.Event.FocusEvent.bSetFocus = TRUE;
        DWORD written;
        WriteConsoleInputW(input, &record, 1, &written);
        return TRUE;
    }
    console_give_back();
    write_ending_file(); // ExitProcess runs no exit handlers
    ExitProcess(static_cast<UINT>(ended_by_console));
}

static std::string program_name();

// The console lost under the program (its input can no longer be read):
// given back as far as it still can be, then one line on standard error,
// which may be a file, and status 1.
[[noreturn]] static void console_lost() {
    DWORD error = GetLastError();
    console_give_back();
    std::fprintf(stderr, "%s: the console has gone (error %lu)\n", program_name().c_str(),
                 static_cast<unsigned long>(error));
    end_process(1);
}

// Decodes the console's events into `keys`; waits for one when `wait` is
// set, else takes only those already there.
static void take_events(bool wait) {
    DWORD count = 0;
    if (!wait && (!GetNumberOfConsoleInputEvents(input, &count) || count == 0)) return;
    INPUT_RECORD records[64];
    if (!ReadConsoleInputW(input, records, 64, &count)) console_lost();
    for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& r = records[i];
        if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            take_window();
            continue;
        }
        if (InterlockedExchange(&ctrl_c_pressed, 0)) keys.push_back(key::ctrl_c);
        if (r.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
        uint16_t word = console_key_word(
            {k.bKeyDown != FALSE, k.wVirtualKeyCode, k.uChar.UnicodeChar, k.dwControlKeyState});
        for (WORD n = 0; word && n < (k.wRepeatCount ? k.wRepeatCount : 1); ++n)
            keys.push_back(word);
    }
}

static uint16_t console_read_key() {
    while (keys.empty()) {
        take_events(true);
        console_show(); // after a change of size
    }
    uint16_t word = keys.front();
    keys.pop_front();
    return word;
}

static bool console_key_waiting() {
    take_events(false);
    return !keys.empty();
}

static void console_discard_keys() {
    take_events(false);
    keys.clear();
}

// The program's name as it was started, without folder and ".exe".
static std::string program_name() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    name = name.substr(name.find_last_of("\\/") + 1);
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name.empty() ? "biosedit" : name;
}

[[noreturn]] static void refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program_name().c_str(), why.c_str());
    std::exit(terminal_refused);
}

static std::string size_text(console_extent size) {
    return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

// Remembers the console as it is and fits the screen into it, or refuses a
// console it cannot use before anything is drawn.
static void take_console() {
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    input = GetStdHandle(STD_INPUT_HANDLE);
    found = {};
    if (!GetConsoleScreenBufferInfo(output, &found.info) ||
        !GetConsoleMode(input, &found.input_mode))
        refuse("the standard input and output must be a console.");
    if (!GetConsoleCursorInfo(output, &found.cursor)) found.cursor = {25, TRUE}; // the usual shape
    const CONSOLE_SCREEN_BUFFER_INFO& info = found.info;
    console_plan plan = plan_console(extent(info.dwSize), extent(info.srWindow),
                                     extent(GetLargestConsoleWindowSize(output)));
    std::string too_small = "the console is " + size_text(extent(info.srWindow)) +
                            "; it must be at least " + std::to_string(screen_cols) +
                            " columns by " + std::to_string(screen_rows) + " lines.";
    if (plan.refused) refuse(too_small);
    found.cells.resize(static_cast<size_t>(width_of(info.srWindow)) *
                       static_cast<size_t>(height_of(info.srWindow)));
    copy_rows(found.cells, info.srWindow, false);
    if (plan.resized) {
        found.resized = true;
        if (!apply_sizes(plan.buffer, plan.window, info.srWindow)) {
            apply_sizes(extent(info.dwSize), extent(info.srWindow), info.srWindow);
            SetConsoleWindowInfo(output, TRUE, &info.srWindow);
            refuse(too_small);
        }
    }
}

void start_terminal() {
    take_console();
    InitializeCriticalSection(&console_lock);
    // Keys as events, Ctrl+C to the handler, sizes reported; no line
    // editing, no echo, and no selection with the mouse holding the output.
    SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    take_window();
    taken = 1;
    std::atexit(console_give_back);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    reset_state({console_read_key, console_key_waiting, console_discard_keys, console_show,
                 console_give_back});
}

} // namespace kit
