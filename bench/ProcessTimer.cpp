// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// Whole-process timing: runs each program many times, round robin so that drift of the machine
// hits all alike, and prints for each the median wall time from start to exit and the median
// peak resident memory, as "name median_ms min_ms median_peak_kib".
//   process_timer RUNS NAME=PROGRAM [NAME=PROGRAM ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> wallMs;
    std::vector<long> peakKib;
};

bool RunOnce(Program &program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char *argv[] = {program.path.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    program.wallMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    program.peakKib.push_back(usage.ru_maxrss);
    return true;
}

template <class T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            return 2;
        programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}});
    }
    // Two warm-up rounds fill the page cache and the font caches; they are not counted.
    for (int round = 0; round < runs + 2; ++round) {
        for (Program &program : programs) {
            if (!RunOnce(program)) {
                std::fprintf(stderr, "%s failed\n", program.path.c_str());
                return 1;
            }
            if (round < 2) {
                program.wallMs.clear();
                program.peakKib.clear();
            }
        }
    }
    for (const Program &program : programs)
        std::printf("%s %.2f %.2f %ld\n", program.name.c_str(), Median(program.wallMs),
                    *std::min_element(program.wallMs.begin(), program.wallMs.end()),
                    Median(program.peakKib));
    return 0;
}
