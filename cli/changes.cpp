#include "cli/changes.h"

#include "cli/failure.h"
#include "cli/settings_view.h"
#include "settings/field_text.h"
#include "settings/setting_keys.h"

#include <algorithm>
#include <istream>

namespace {

std::string prefixed(const std::string& where, const std::string& message) {
    return where.empty() ? message : where + ": " + message;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += (all.empty() ? "" : ", ") + t;
    return all;
}

// Counts the insertions, deletions and substitutions that turn a into b with one row of the table:
// after round i, row[j] is the distance from the first i characters of a to the first j of b.
size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is kept before it is overwritten, as it is the diagonal neighbour of
            // the next column.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// std::tolower is undefined for a negative char, hence the cast to unsigned char.
std::string lower(std::string_view text) {
    std::string l(text);
    for (char& c : l)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
}

// A list line has the four columns of `bioscfg list`; its key and value count.
bool list_line(std::string_view line, setting_change& change) {
    std::vector<std::string_view> columns;
    for (size_t start = 0;;) {
        size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (columns.size() != 4) return false;
    change.key = without_padding(columns[0]);
    change.value = without_padding(columns[3]);
    return !change.key.empty();
}

// Splits at the first '=', so a value may hold more of them. An empty value passes here, an empty
// key does not.
bool key_value_line(std::string_view line, setting_change& change) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    change.key = without_padding(line.substr(0, equals));
    change.value = without_padding(line.substr(equals + 1));
    return !change.key.empty();
}

} // namespace

std::vector<setting_change> changes_from_arguments(const std::vector<std::string>& arguments) {
    std::vector<setting_change> changes;
    for (const std::string& argument : arguments) {
        setting_change change;
        if (!key_value_line(argument, change))
            fail(status_bad_setting, "'" + quoted_part(argument) + "' is not KEY=VALUE");
        changes.push_back(change);
    }
    return changes;
}

namespace {

// A changes file holds a line per setting, a few hundred in all: longer lines
// or a larger file are no changes file (an endless one ends here at once).
constexpr size_t longest_line = 4096;
constexpr size_t largest_file = 1 << 20;

// The next line of `text` without its line feed; false at the end. Fails
// when the line is longer than `longest_line`.
bool next_line(std::istream& text, std::string& line, const std::string& where) {
    line.clear();
    std::istream::int_type c;
    while ((c = text.get()) != std::istream::traits_type::eof()) {
        if (c == '\n') return true;
        if (line.size() == longest_line)
            fail(status_bad_setting, where + ": a line longer than " +
                                         std::to_string(longest_line) + " bytes: no setting");
        line += static_cast<char>(c);
    }
    return !line.empty();
}

} // namespace

std::vector<setting_change> changes_from_text(std::istream& text, const std::string& name) {
    std::vector<setting_change> changes;
    std::string line;
    size_t read = 0;
    for (int number = 1; next_line(text, line, name + ":" + std::to_string(number)); ++number) {
        read += line.size() + 1;
        if (read > largest_file)
            fail(status_bad_setting, name + ": more than " + std::to_string(largest_file >> 20) +
                                         " MiB: no changes file");
        std::string_view content = line;
        content = content.substr(0, content.find('#')); // no key, label or option holds '#'
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        if (without_padding(content).empty()) continue;
        setting_change change;
        change.where = name + ":" + std::to_string(number);
        if (!list_line(content, change) && !key_value_line(content, change))
            fail(status_bad_setting,
                 change.where + ": not a setting (KEY = VALUE, or a line of bioscfg list)");
        changes.push_back(change);
    }
    if (text.bad()) fail(status_file, name + ": cannot read");
    return changes;
}

// Keys that contain the typed text come first, in table order; edit distance is used only when
// there are none or the text is under three characters.
std::vector<std::string> nearest_keys(std::string_view key) {
    const std::string wanted = lower(key);
    std::vector<std::string> found;
    if (wanted.size() >= 3)
        for (const setting_key& k : setting_keys())
            if (k.key.find(wanted) != std::string::npos && found.size() < 3) found.push_back(k.key);
    if (!found.empty()) return found;
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const setting_key& k : setting_keys())
        ranked.push_back({edit_distance(wanted, k.key), k.key});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A third of the typed length may be wrong, but at least 2: 'sumary_screen' (13) allows 4,
    // 'xyzzy' (5) allows 2.
    const size_t near_enough = std::max<size_t>(2, wanted.size() / 3);
    for (const auto& [distance, name] : ranked)
        if (distance <= near_enough && found.size() < 3) found.push_back(name);
    return found;
}

void check_keys(const std::vector<setting_change>& changes) {
    for (const setting_change& change : changes) {
        if (find_setting_key(change.key)) continue;
        std::vector<std::string> nearest = nearest_keys(change.key);
        fail(status_bad_setting,
             prefixed(change.where, "unknown key '" + quoted_part(change.key) + "'" +
                                        (nearest.empty() ? " (bioscfg list shows every key)"
                                                         : " (nearest: " + joined(nearest) + ")")));
    }
}

void apply_changes(const std::vector<setting_change>& changes) {
    check_keys(changes);
    for (const setting_change& change : changes) {
        const setting_key& key = *find_setting_key(change.key);
        uint16_t value;
        const std::string what =
            prefixed(change.where, key.key + ": '" + quoted_part(change.value) + "'");
        switch (parse_value_text(*key.field, key.page->hex_digits, change.value, value)) {
        case value_taken:
            *key.field->value = value;
            break;
        case value_not_in_list:
            fail(status_bad_setting, what + " is not one of: " + joined(allowed_values(key)));
        case value_not_hex:
            fail(status_bad_setting, what + " is not a hexadecimal number (1F, 1Fh or 0x1F)");
        case value_out_of_range:
            fail(status_bad_setting, what + " is out of range: " + joined(allowed_values(key)));
        }
    }
}
