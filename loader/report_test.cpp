#include "loader/report.h"

#include "loader/testing/port_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(json_string, quotes_backslashes_and_bytes_outside_printable_ascii_are_escaped) {
    EXPECT_EQ(json_string("COM7"), "\"COM7\"");
    EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(json_string(std::string("\r\n:\x06\x00\xff", 6)),
              "\"\\u000d\\u000a:\\u0006\\u0000\\u00ff\"");
}

TEST(report_json, files_runs_in_order_and_steps_not_reached_as_null) {
    board_run good{"/dev/ttyUSB0", 0, 4096, {}};
    good.record.start_ms = 1000;
    good.record.end_ms = 95500;
    good.record.at.fill(1250);
    good.record.burner_blocks = 17;
    good.record.image_naks = 2;
    good.record.monitor_text = "Vorta\r\n:";
    good.record.last_line = "flashed NEW.ROM: 4096 packets in 1:34";
    board_run silent{"COM12", 1, 0, {}};
    std::string json =
        report_json({"BURNER.BIN", 2048, "de47"}, {"NEW.ROM", 262144, "408c"}, {good, silent}, 1);
    for (const char* part :
         {"\"burner\": {\"name\": \"BURNER.BIN\", \"size\": 2048, \"sha256\": \"de47\"}",
          "\"image\": {\"name\": \"NEW.ROM\", \"size\": 262144, \"sha256\": \"408c\"}",
          "\"exit_status\": 1,", "\"port\": \"/dev/ttyUSB0\"", "\"flashed\": true",
          "\"packets\": {\"burner\": 17, \"image\": 4096}",
          "\"naks\": {\"burner\": 0, \"image\": 2}", "\"seconds\": 94.500", "\"sign_on\": 1.250",
          "\"closing\": 1.250", "\"monitor\": \"Vorta\\u000d\\u000a:\"", "\"port\": \"COM12\"",
          "\"flashed\": false", "\"sign_on\": null", "\"closing\": null"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    EXPECT_LT(json.find("/dev/ttyUSB0"), json.find("COM12")) << "runs in the order given";
}

using report_file = port_fixture;

// The report is whole or not there: written beside its place, then renamed
// over what was there; no temporary file stays.
TEST_F(report_file, replaces_the_old_report_and_leaves_no_temporary) {
    std::string path = make_file("run.json", "old report");
    std::string error;
    ASSERT_TRUE(write_report(path, "{}\n", error)) << error;
    EXPECT_EQ(contents(path), "{}\n");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);

    EXPECT_FALSE(write_report((scratch / "missing" / "run.json").string(), "{}\n", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

} // namespace
