// editor_open_save IMAGE [RUNS]: times biosedit's open and save of IMAGE
// against two plain copies of it with cp, side by side, and reports the
// editor's peak memory.
//
// The editor runs headless in a child process in a scratch directory: start
// with IMAGE (working copy and block search), then "Save and Exit" into
// OUT.IMG and the normal exit. Its keys are queued before it starts, so the
// time is the file work alone. Both sides read IMAGE from the page cache
// after a first run that is not counted, and both write new files: the
// outputs of a run are removed before the next one, outside the timing.
#include "editor/editor.h"
#include "kit/screen/screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct measured {
    double ms;
    long peak_kb;
};

// Runs `child` in a new process; its wall time and peak resident memory.
template <class F> measured in_child(F child) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "editor_open_save: a run ended with status %d\n", status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

measured open_and_save(const std::string& image, const std::string& dir) {
    return in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126); // its "wrote OUT.IMG" line
        kit::start_headless();
        kit::push_keys({'x', 'y'});
        kit::push_text("OUT.IMG");
        kit::push_keys({kit::key::enter});
        char name[] = "biosedit";
        std::vector<char*> argv{name, const_cast<char*>(image.c_str()), nullptr};
        run_editor(2, argv.data(), editor_actions{});
    });
}

// Two copies by `tool`: "cp" (which copies inside the kernel), or "dd"
// with 8192-byte blocks (read and write through user space, as the editor).
measured two_copies(const char* tool, const std::string& image, const std::string& dir) {
    auto copy = [&](const char* to) {
        return in_child([&] {
            std::string target = dir + "/" + to;
            if (std::string(tool) == "cp")
                execlp("cp", "cp", image.c_str(), target.c_str(), static_cast<char*>(nullptr));
            std::string in = "if=" + image, out = "of=" + target;
            execlp("dd", "dd", in.c_str(), out.c_str(), "bs=8192", "status=none",
                   static_cast<char*>(nullptr));
        });
    };
    measured a = copy("COPY1.IMG"), b = copy("COPY2.IMG");
    return {a.ms + b.ms, std::max(a.peak_kb, b.peak_kb)};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_open_save IMAGE [RUNS]\n");
        return 2;
    }
    std::string image = argv[1];
    if (image[0] != '/') image = std::string(getcwd(nullptr, 0)) + "/" + image;
    int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    char pattern[] = "/tmp/editor-bench-XXXXXX";
    std::string dir = mkdtemp(pattern);

    open_and_save(image, dir); // warm the page cache for all sides
    two_copies("cp", image, dir);
    std::vector<double> editor_ms, cp_ms, dd_ms;
    long peak_kb = 0;
    auto remove_outputs = [&] {
        for (const char* name : {"/OUT.IMG", "/COPY1.IMG", "/COPY2.IMG"})
            unlink((dir + name).c_str());
    };
    for (int i = 0; i < runs; ++i) {
        remove_outputs();
        measured e = open_and_save(image, dir);
        remove_outputs();
        measured c = two_copies("cp", image, dir);
        remove_outputs();
        measured d = two_copies("dd", image, dir);
        editor_ms.push_back(e.ms);
        cp_ms.push_back(c.ms);
        dd_ms.push_back(d.ms);
        peak_kb = std::max(peak_kb, e.peak_kb);
    }
    std::string cleanup = "rm -rf '" + dir + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "editor_open_save: could not remove %s\n", dir.c_str());

    double e = median(editor_ms), c = median(cp_ms), d = median(dd_ms);
    std::printf("image %s, median of %d runs\n", image.c_str(), runs);
    std::printf("  %-34s %9.1f ms\n", "biosedit open + save (headless)", e);
    std::printf("  %-34s %9.1f ms\n", "cp, twice", c);
    std::printf("  %-34s %9.1f ms\n", "dd bs=8192, twice", d);
    std::printf("  %-34s %9.2f   (goal: at most 1.15)\n", "ratio to cp", e / c);
    std::printf("  %-34s %9.2f\n", "ratio to dd bs=8192", e / d);
    std::printf("  %-34s %9.1f MB  (goal: under 8)\n", "biosedit peak memory, headless",
                peak_kb / 1024.0);
    return 0;
}
