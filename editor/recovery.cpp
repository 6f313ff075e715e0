/*
 * Keeps the text of the unsaved changes ready for an end of the run that saves nothing.
 * start_recovery notes the opened settings and hooks prepare_recovery into the key wait; each call
 * there rebuilds the text and hands it to the kit only when it differs from the last one.
 * end_recovery takes the hook out and drops both the prepared text and the file on disk. Without a
 * start_recovery before it, end_recovery does nothing.
 */
#include "editor/recovery.h"

#include "kit/files/files.h"
#include "kit/screen/screen.h"

namespace {

bool started = false;
std::string source, prepared; // prepared: the text set last, "" when none

// A name as a POSIX shell reads it back: as it is when it holds only
// characters no shell treats specially, else in single quotes.
std::string shell_word(const std::string& name) {
    const std::string plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/-+=:,@%";
    // An empty name fails this test too and becomes '', so that it still counts as an argument.
    if (!name.empty() && name.find_first_not_of(plain) == std::string::npos) return name;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void prepare_recovery() {
    if (!started) return;
    std::vector<changed_setting> changes = changed_settings();
    // Changed settings alone decide whether there is a text: a replaced module with no changed
    // setting gives "" and so no file.
    std::string text = changes.empty() ? "" : recovery_text(source, changes, replaced_modules());
    if (text == prepared) return;
    prepared = text;
    // Every setting is back at its opened value, so the text set earlier must not be written any
    // more.
    if (text.empty()) {
        kit::clear_ending_file();
        return;
    }
    kit::set_ending_file(recovery_file_name, text,
                         std::string("biosedit: the settings changed and not saved are in ") +
                             recovery_file_name +
                             "; to get them back: " + recovery_command(source) + "\n",
                         std::string("biosedit: the settings changed and not saved could not be "
                                     "written to ") +
                             recovery_file_name + "\n");
}

} // namespace

std::string recovery_command(const std::string& source_name) {
    return "bioscfg apply " + shell_word(source_name) + " OUT " + recovery_file_name;
}

std::string recovery_text(const std::string& source_name,
                          const std::vector<changed_setting>& changes,
                          const std::vector<replaced_module>& modules) {
    std::string text = "# Settings changed in " + source_name + " by biosedit and not saved.\n" +
                       "# " + recovery_command(source_name) +
                       " writes them into a new image OUT.\n";
    for (const changed_setting& change : changes)
        text += change.key->key + " = " + change.new_value + "\n";
    for (const replaced_module& module : modules)
        text += "# Not kept here: the new " + module.area + " module (" +
                std::to_string(module.expanded_size) + " bytes, " +
                std::to_string(module.compressed_size) + " compressed); add it again.\n";
    return text;
}

void start_recovery(const std::string& source_name) {
    keep_opened_settings();
    source = source_name;
    prepared.clear();
    started = true;
    kit::set_key_wait_hook(prepare_recovery);
}

void end_recovery() {
    if (!started) return;
    // The hook goes before the ending file is cleared, so that no later key wait sets the text
    // again.
    started = false;
    kit::set_key_wait_hook(nullptr);
    kit::clear_ending_file();
    kit::dos_remove(recovery_file_name);
}
