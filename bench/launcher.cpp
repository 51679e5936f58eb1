// SPDX-License-Identifier: GPL-3.0-or-later
// The plain way to run child processes, without Qt: posix_spawnp, standard input and
// output on the null device, the error output drained from a pipe into nothing, waitpid.
// It is the baseline the Qt worker is measured against.
//
//   bench_launcher batch FILE          runs every line of FILE (arguments separated by
//                                      tabs) one after another; prints wall_ms
//   bench_launcher drain PROGRAM ARGS  runs one child; prints wall_ms and rss_growth_kib
//   bench_launcher kill DELAY_MS REPS PROGRAM ARGS
//                                      REPS times: starts the child, kills it after
//                                      DELAY_MS, prints latency_ms from kill to reaped;
//                                      a child that finished first prints ran_out 1
//                                      instead (its input was too short for this
//                                      machine), one that failed ends the run

#include "proc_status.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "bench_launcher: %s\n", what.c_str());
    std::exit(2);
}

struct Child {
    pid_t pid = -1;
    int error_fd = -1;
};

Child spawn(const std::vector<std::string> &args)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail(std::string("pipe: ") + std::strerror(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);

    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    Child child;
    const int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0)
        fail("cannot start " + args.front() + ": " + std::strerror(rc));
    child.error_fd = fds[0];
    return child;
}

// Reads the error output into nothing until it closes (true) or until timeout_ms
// has passed (false); a negative timeout waits for the end.
bool drain(int fd, int timeout_ms)
{
    static char buffer[64 * 1024];
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const double left = ms_between(Clock::now(), deadline);
            if (left <= 0)
                return false;
            wait_ms = int(left) + 1;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, wait_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            fail(std::string("poll: ") + std::strerror(errno));
        if (ready == 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            fail(std::string("read: ") + std::strerror(errno));
    }
}

int reap(Child &child)
{
    close(child.error_fd);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::vector<std::string> split(const std::string &line, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

int run_batch(const char *file)
{
    std::ifstream in(file);
    if (!in)
        fail(std::string("cannot read ") + file);
    std::vector<std::vector<std::string>> jobs;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            jobs.push_back(split(line, '\t'));
    }

    int failed = 0;
    const auto start = Clock::now();
    for (const auto &args : jobs) {
        Child child = spawn(args);
        drain(child.error_fd, -1);
        const int status = reap(child);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    const auto end = Clock::now();
    std::printf("wall_ms %.3f\njobs %zu\nfailed %d\n", ms_between(start, end), jobs.size(), failed);
    return failed == 0 ? 0 : 1;
}

int run_drain(const std::vector<std::string> &args)
{
    reset_peak_rss();
    const long before = peak_rss_kib();
    const auto start = Clock::now();
    Child child = spawn(args);
    drain(child.error_fd, -1);
    reap(child);
    const auto end = Clock::now();
    std::printf("wall_ms %.3f\nrss_growth_kib %ld\n", ms_between(start, end), peak_rss_kib() - before);
    return 0;
}

int run_kill(int delay_ms, int reps, const std::vector<std::string> &args)
{
    for (int rep = 0; rep < reps; ++rep) {
        Child child = spawn(args);
        if (drain(child.error_fd, delay_ms)) {
            const int status = reap(child);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                fail("the child failed before it was killed");
            std::printf("ran_out 1\n");
            continue;
        }
        const auto start = Clock::now();
        kill(child.pid, SIGKILL);
        drain(child.error_fd, -1);
        reap(child);
        std::printf("latency_ms %.3f\n", ms_between(start, Clock::now()));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "batch" && argc == 3)
        return run_batch(argv[2]);
    if (mode == "drain" && argc >= 3)
        return run_drain(std::vector<std::string>(argv + 2, argv + argc));
    if (mode == "kill" && argc >= 5)
        return run_kill(std::atoi(argv[2]), std::atoi(argv[3]), std::vector<std::string>(argv + 4, argv + argc));
    std::fprintf(stderr, "usage: bench_launcher batch FILE | drain PROGRAM [ARGS] | kill DELAY_MS REPS PROGRAM [ARGS]\n");
    return 2;
}
