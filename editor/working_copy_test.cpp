// Making the working copy: a byte-for-byte copy in the current directory, and
// the errors of each way it can fail.
#include "editor/test_support.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using working_copy = scratch_test;

TEST_F(working_copy, is_the_source_byte_for_byte_and_the_block_is_read) {
    bytes source = make_sample("source.img");
    make_working_copy("source.img");
    ASSERT_NE(editor::state.work_file, nullptr);
    EXPECT_EQ(read_all(working_copy_name), source);
    EXPECT_EQ(read_all("source.img"), source);
    EXPECT_EQ(editor::state.block_offset, 0x3C010u);
}

TEST_F(working_copy, an_old_copy_is_replaced) {
    write_all(working_copy_name, bytes(0x50000, 0));
    bytes source = make_sample("source.img");
    make_working_copy("source.img");
    EXPECT_EQ(read_all(working_copy_name), source);
}

struct failure_case {
    const char* name;
    std::function<void()> arrange; // in the scratch directory, with source.img made
    const char* source;
    int status;
    const char* line;         // on standard error once the process has ended
    bool limit_files = false; // files of the run are limited to 128 KB
};

constexpr const char* error_2 = "biosedit: ERROR 02 Cannot open source file: ";
constexpr const char* error_3 = "biosedit: ERROR 03 Cannot open backup file: ";

const failure_case failure_cases[] = {
    {"missing_source", [] {}, "absent.img", 2, "absent.img: No such file or directory"},
    {"read_only_source", [] { chmod("source.img", 0444); }, "source.img", 2,
     "source.img: Permission denied (the image is opened for reading and writing)"},
    {"source_is_the_working_copy", [] { std::filesystem::rename("source.img", working_copy_name); },
     working_copy_name, 2, "QN____QN.BAK: this directory's working copy"},
    {"source_is_the_working_copy_by_another_name",
     [] { std::filesystem::create_hard_link("source.img", working_copy_name); }, "source.img", 2,
     "source.img: this directory's working copy"},
    {"source_is_the_working_copy_in_other_case",
     [] { std::filesystem::rename("source.img", "qn____qn.bak"); }, "./qn____qn.bak", 2,
     "./qn____qn.bak: this directory's working copy"},
    {"working_copy_cannot_be_created", [] { std::filesystem::create_directory(working_copy_name); },
     "source.img", 3, "QN____QN.BAK: Is a directory"},
    {"read_only_working_copy",
     [] {
         write_all(working_copy_name, {1, 2, 3});
         chmod(working_copy_name, 0444);
     },
     "source.img", 3, "QN____QN.BAK: Permission denied"},
    {"short_write_of_the_copy", [] {}, "source.img", 8,
     "biosedit: ERROR 08 File Write Error: QN____QN.BAK: File too large", true},
    {"image_without_a_block", [] { write_all("source.img", bytes(0x40000, 0xFF)); }, "source.img",
     5,
     "biosedit: ERROR 05 Unable to locate BCPOEM structure!: source.img: no settings block at or "
     "after 0x30000"},
    {"image_ends_inside_the_block",
     [] {
         make_sample("source.img", "--size 0x42000 --block-offset 0x3FFCE");
         std::filesystem::resize_file("source.img", 0x40000);
     },
     "source.img", 9,
     "biosedit: ERROR 09 File Read Error: source.img: the file ends inside the settings block"},
};

// The whole line: errors 2 and 3 are given by what follows their text.
std::string closing_line(const failure_case& c) {
    std::string line = c.status == 2 ? error_2 : c.status == 3 ? error_3 : "";
    return line + c.line + "\n";
}

class working_copy_failure : public scratch_test,
                             public ::testing::WithParamInterface<failure_case> {};

TEST_P(working_copy_failure, ends_with_its_error_and_keeps_the_source) {
    const failure_case& c = GetParam();
    make_sample("source.img");
    c.arrange();
    bool exists = std::filesystem::exists(c.source);
    bytes source = read_all(c.source);
    kit::push_keys({kit::key::enter});
    EXPECT_EXIT(
        {
            if (c.limit_files) limit_file_size(0x20000);
            make_working_copy(c.source);
        },
        ::testing::ExitedWithCode(c.status), ::testing::Eq(closing_line(c)));
    EXPECT_EQ(std::filesystem::exists(c.source), exists);
    EXPECT_EQ(read_all(c.source), source);
}

INSTANTIATE_TEST_SUITE_P(cases, working_copy_failure, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are no image end with error 2 before the working copy is made: a
// FIFO would never end, a device would fill the disk with the copy, and the
// block's offset in an image of 4 GiB or more would not fit in 32 bits.
TEST_F(working_copy, a_source_that_is_no_image_is_error_2_before_any_copy) {
    ASSERT_EQ(mkfifo("pipe.img", 0644), 0);
    std::filesystem::create_directory("dir.img");
    write_all("huge.img", {});
    std::filesystem::resize_file("huge.img", (uint64_t(1) << 32) + 1); // sparse
    const char* not_regular = "not a regular file";
    std::vector<std::pair<std::string, const char*>> sources = {
        {"pipe.img", not_regular},
        {"dir.img", not_regular},
        {"huge.img", "4 GiB or larger (the settings block's offset is 32 bits)"}};
    if (mknod("zero.img", S_IFCHR | 0666, makedev(1, 5)) == 0)
        sources.emplace_back("zero.img", not_regular);
    else
        std::printf("note: mknod not allowed here; the device source is shown by editor_safety\n");
    for (const auto& [source, reason] : sources) {
        std::string line = error_2 + source + ": " + reason + "\n";
        kit::push_keys({kit::key::enter});
        EXPECT_EXIT(make_working_copy(source.c_str()), ::testing::ExitedWithCode(2),
                    ::testing::Eq(line.c_str()));
        EXPECT_FALSE(std::filesystem::exists(working_copy_name)) << source;
    }
}

// What stands in the working copy's place and is no regular file (a FIFO
// would hold the program in its open) ends with error 3, the source unread.
TEST_F(working_copy, no_regular_file_in_the_working_copy_place_is_error_3) {
    make_sample("source.img");
    ASSERT_EQ(mkfifo(working_copy_name, 0644), 0);
    kit::push_keys({kit::key::enter});
    EXPECT_EXIT(make_working_copy("source.img"), ::testing::ExitedWithCode(3),
                ::testing::ContainsRegex("QN____QN.BAK: not a regular file"));
}

// A link in the working copy's place, to a file outside the directory, or
// another name of such a file: error 3, the file it leads to unchanged and
// the link left as it was, so the next look shows what stood there.
TEST_F(working_copy, a_link_in_the_working_copy_place_is_error_3_and_its_file_unchanged) {
    const std::string outside = std::filesystem::absolute("../outside-" + std::to_string(getpid()));
    const struct {
        const char* name;
        void (*plant)(const std::string& outside);
    } links[] = {
        {"symbolic",
         [](const std::string& o) { std::filesystem::create_symlink(o, working_copy_name); }},
        {"hard",
         [](const std::string& o) { std::filesystem::create_hard_link(o, working_copy_name); }},
        {"dangling",
         [](const std::string& o) {
             std::filesystem::create_symlink(o + ".none", working_copy_name);
         }},
    };
    make_sample("source.img");
    const bytes kept = {'k', 'e', 'p', 't'};
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        write_all(outside, kept);
        link.plant(outside);
        kit::push_keys({kit::key::enter});
        EXPECT_EXIT(make_working_copy("source.img"), ::testing::ExitedWithCode(3),
                    ::testing::Eq(std::string(error_3) +
                                  "QN____QN.BAK: a link, or a file with other names, which is "
                                  "never written through\n"));
        EXPECT_EQ(read_all(outside), kept);
        EXPECT_FALSE(std::filesystem::exists(outside + ".none"));
        EXPECT_TRUE(
            std::filesystem::is_symlink(std::filesystem::symlink_status(working_copy_name)) ||
            std::filesystem::hard_link_count(working_copy_name) == 2);
        std::filesystem::remove(working_copy_name);
        std::filesystem::remove(outside);
    }
}

// A second run in the same directory must not truncate the first one's
// working copy (nor later delete it): it ends with error 3 and changes nothing.
TEST_F(working_copy, a_second_run_in_the_same_directory_is_error_3_and_changes_nothing) {
    bytes source = make_sample("source.img");
    make_working_copy("source.img"); // this process holds the lock
    make_sample("other.img", "--size 0x100000");
    kit::push_keys({kit::key::enter});
    EXPECT_EXIT(make_working_copy("other.img"), ::testing::ExitedWithCode(3),
                ::testing::Eq(std::string(error_3) +
                              "QN____QN.BAK: in use by another biosedit in this directory\n"));
    EXPECT_EQ(read_all(working_copy_name), source);
    EXPECT_EQ(editor::state.block_offset, 0x3C010u);
}

} // namespace

namespace {

// What the logo and video tests rely on in the sample image.
TEST_F(scratch_test, sample_image_holds_a_logo_module_a_video_header_and_a_summing_block) {
    bytes image = make_sample("sample.img");
    ASSERT_EQ(image.size(), 0x40000u);
    EXPECT_EQ(bytes(image.begin(), image.begin() + 4), (bytes{0, 0, 0, 0}));
    EXPECT_EQ(image[10], 5); // module type
    EXPECT_EQ(bytes(image.begin() + 0xB000, image.begin() + 0xB004), (bytes{0, 0, 0xFC, 0xFF}));
    uint8_t sum = 0;
    for (int i = 0; i < 73; ++i)
        sum += image[0x3C010 + i];
    EXPECT_EQ(sum, 0);

    bytes no_video = make_sample("no_video.img", "--no-video --size 0x100000");
    EXPECT_EQ(no_video.size(), 0x100000u);
    EXPECT_NE(bytes(no_video.begin() + 0xB000, no_video.begin() + 0xB004),
              (bytes{0, 0, 0xFC, 0xFF}));

    // Layouts it cannot make are refused with status 2, and nothing is written.
    for (const char* options : {"--size 0x20000", "--block-offset 0x2FFFF",
                                "--block-offset 0x3FFB8", "--block-offset 0xFFFFFFF0"}) {
        std::string command = std::string(SAMPLE_IMAGE_TOOL) + " bad.img " + options;
        int status = std::system((command + " 2>/dev/null").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
        EXPECT_FALSE(std::filesystem::exists("bad.img")) << command;
    }
}

} // namespace
