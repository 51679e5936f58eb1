// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for ffmpeg in the benchmarks: creates the file its last argument names
// when it succeeds (as FFmpeg leaves its output), ignores the other arguments, writes
// TARNWHISTLE_BENCH_STDERR_BYTES bytes of FFmpeg-like text to its error output (none
// by default) and exits with TARNWHISTLE_BENCH_EXIT_CODE (0 by default).
// The text is FFmpeg's: a banner that gives the input's Duration, then statistics
// lines ended by a CR whose time= advances by 40 ms a line and reaches that duration
// with the last whole line. It ends with the line "end of flood", so a reader can
// check it got the end.
// Linked as "ffprobe" it stands in for ffprobe checking a finished file: it describes
// any file as one audio stream of unknown length and exits with 0, writing nothing.

#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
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

// Writes ms as HH:MM:SS.cc into the 11 characters at out (hours below 100).
void put_clock(char *out, long long ms)
{
    const long long cs = ms / 10;
    const long long parts[4] = {cs / 360000 % 100, cs / 6000 % 60, cs / 100 % 60, cs % 100};
    for (int i = 0; i < 4; ++i) {
        out[i * 3] = char('0' + parts[i] / 10);
        out[i * 3 + 1] = char('0' + parts[i] % 10);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const char *slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    if (argc > 0 && std::strcmp(slash ? slash + 1 : argv[0], "ffprobe") == 0) {
        const char json[] = "{\"streams\": [{\"codec_type\": \"audio\", \"codec_name\": \"pcm_s16le\"}], "
                            "\"format\": {}}\n";
        return ::write(1, json, sizeof json - 1) == ssize_t(sizeof json - 1) ? 0 : 1;
    }
    long long remaining = env_number("TARNWHISTLE_BENCH_STDERR_BYTES", 0);
    const int exit_code = int(env_number("TARNWHISTLE_BENCH_EXIT_CODE", 0));

    const std::string last = "end of flood\n";
    if (remaining > 0) {
        const std::string line =
            "frame= 1234 fps= 25 q=28.0 size=    1024kB time=00:00:00.00 bitrate= 203.6kbits/s speed=1.02x    \r";
        const size_t clock_at = line.find("time=") + 5;
        constexpr long long step_ms = 40;
        std::string banner =
            "Input #0, wav, from 'in.wav':\n  Duration: 00:00:00.00, bitrate: 705 kb/s\n"
            "Stream mapping:\n  Stream #0:0 -> #0:0 (pcm_s16le (native) -> mp3 (libmp3lame))\n"
            "Output #0, mp3, to 'out.mp3':\n";
        const long long lines = (remaining - (long long)(banner.size() + last.size())) / (long long)line.size();
        put_clock(&banner[banner.find("Duration: ") + 10], (lines - 1) * step_ms);

        // 64 KiB of whole lines, their times filled in afresh for every chunk.
        const size_t per_chunk = 64 * 1024 / line.size();
        std::string chunk;
        for (size_t i = 0; i < per_chunk; ++i)
            chunk += line;

        remaining -= (long long)last.size();
        if (!write_all(banner.data(), banner.size()))
            return 3;
        remaining -= (long long)banner.size();
        long long ms = 0;
        while (remaining > 0) {
            for (size_t i = 0; i < per_chunk; ++i, ms += step_ms)
                put_clock(&chunk[i * line.size() + clock_at], ms);
            const size_t n = remaining < (long long)chunk.size() ? size_t(remaining) : chunk.size();
            if (!write_all(chunk.data(), n))
                return 3;
            remaining -= (long long)n;
        }
        if (!write_all(last.data(), last.size()))
            return 3;
    }
    if (exit_code == 0 && argc > 2) {
        const int fd = open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    return exit_code;
}
