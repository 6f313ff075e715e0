#include "settings/field_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

value_text_status parse_option(const field_record& field, std::string_view text, uint16_t& value) {
    // The text shown now keeps the value: "???" included, and the one of
    // several equal texts that the value names.
    if (same_ignoring_case(text, without_padding(option_text(field)))) {
        value = *field.value;
        return value_taken;
    }
    // Equal texts resolve to the first index, since the current value was already tried.
    for (int i = 0; field.options[i]; ++i) {
        if (same_ignoring_case(text, without_padding(field.options[i]))) {
            value = static_cast<uint16_t>(i);
            return value_taken;
        }
    }
    return value_not_in_list;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

value_text_status parse_hex_text(const field_record& field, int hex_digits, std::string_view text,
                                 uint16_t& value) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    else if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.remove_suffix(1);
    if (text.empty()) return value_not_hex;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return digit_value(c) >= 0; }))
        return value_not_hex;
    // At most the page's digits, leading zeros counted; a wider number only
    // as it stands already (a listing taken back), without zeros before it.
    const size_t digits = text.size();
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
    if (text.size() > 4) return value_out_of_range; // wider than any field
    unsigned number = 0;
    for (char c : text)
        number = number * 16 + digit_value(c);
    if (digits > static_cast<size_t>(hex_digits) &&
        (number != *field.value || digits != text.size()))
        return value_out_of_range;
    value = static_cast<uint16_t>(number);
    return value_taken;
}

} // namespace

// The result points into the caller's characters, which must outlive it.
std::string_view without_padding(std::string_view text) {
    constexpr const char* blanks = " \t";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

int option_count(const char* const* options) {
    int count = 0;
    while (options[count])
        ++count;
    return count;
}

int longest_option(const char* const* options) {
    int width = 0;
    for (int i = 0; options[i]; ++i)
        width = std::max(width, static_cast<int>(strlen(options[i])));
    return width;
}

const char* option_text(const field_record& field) {
    for (int i = 0; field.options && field.options[i]; ++i)
        if (i == *field.value) return field.options[i];
    return no_such_option;
}

std::string hex_text(uint16_t value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, digits == 3 ? "%3Xh" : "%4Xh", value);
    return text;
}

std::string value_text(const field_record& field, int hex_digits) {
    if (field.kind == option_field) return option_text(field);
    if (field.kind == hex_field) return hex_text(*field.value, hex_digits);
    return "";
}

// Not for text fields: they would reach the hex reader, which reads through field.value.
value_text_status parse_value_text(const field_record& field, int hex_digits, std::string_view text,
                                   uint16_t& value) {
    text = without_padding(text);
    if (field.kind == option_field) return parse_option(field, text, value);
    return parse_hex_text(field, hex_digits, text, value);
}
