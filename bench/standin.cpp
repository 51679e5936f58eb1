// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for ffmpeg in the benchmarks: ignores its arguments, writes
// TARNWHISTLE_BENCH_STDERR_BYTES bytes of progress-like text to its error output
// (none by default) and exits with TARNWHISTLE_BENCH_EXIT_CODE (0 by default).
// The text ends with the line "end of flood", so a reader can check it got the end.

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

long long env_number(const char *name, long long fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::atoll(value) : fallback;
}

bool write_all(const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(2, data, size);
        if (n < 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

int main()
{
    long long remaining = env_number("TARNWHISTLE_BENCH_STDERR_BYTES", 0);
    const int exit_code = int(env_number("TARNWHISTLE_BENCH_EXIT_CODE", 0));

    const std::string last = "end of flood\n";
    if (remaining > 0) {
        const std::string line =
            "frame= 1234 fps= 25 q=28.0 size=    1024kB time=00:00:41.20 bitrate= 203.6kbits/s speed=1.02x    \r";
        std::string chunk;
        while (chunk.size() < 64 * 1024)
            chunk += line;
        chunk.resize(64 * 1024);

        remaining -= (long long)last.size();
        while (remaining > 0) {
            const size_t n = remaining < (long long)chunk.size() ? size_t(remaining) : chunk.size();
            if (!write_all(chunk.data(), n))
                return 3;
            remaining -= (long long)n;
        }
        if (!write_all(last.data(), last.size()))
            return 3;
    }
    return exit_code;
}
