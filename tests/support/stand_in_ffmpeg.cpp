// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the ffmpeg program, for tests on Linux and on Windows alike. A test
// copies it into a folder of its own as "ffmpeg" ("ffmpeg.exe"), puts that folder first
// on PATH and writes the stand-in's orders into "stand-in.txt" beside it (see
// tests/support/stand_in.h). It needs nothing but the C++ runtime, linked in.
//
// The orders file holds sections headed by a pattern in brackets; a section applies to
// a run whose input (the argument after "-i") has a final name component that matches
// the pattern ("*" any run of characters, "?" any one character). Lines before the
// first heading apply to every run. Every applying section is read in file order, so a
// later line overrides an earlier one of the same kind. Each line is "order value";
// "#" starts a comment line. In values, "{input}" stands for the input path, "{dir}" for
// the stand-in's own folder, and \n \r \t \\ \xHH for those characters. Relative paths
// are taken from the stand-in's folder.
//
//   log FILE          append every argument on a line of its own, then "--end--"
//   inputs FILE       append the input on a line of its own
//   pid FILE          write the process id (the file appears whole, never half-written)
//   job FILE          write "kill-on-close" if the process is in a job object that
//                     kills it when the job closes, "job" in any other job, "none"
//                     outside any job (always "none" on other systems than Windows)
//   output TEXT       write TEXT to the output file (the last argument)
//   script FILE       carry out the steps in FILE, one a line: "after SECONDS [TEXT]"
//                     waits (fractions allowed), then writes TEXT (escaped as above)
//                     to standard error on its own; "hang SECONDS" waits; "wait PATH"
//                     waits until PATH (absolute, or from the stand-in's folder) exists,
//                     at most a minute, for a test that lets its children go on at a
//                     moment of its choosing
//   stdin FILE        read standard input to its end, then write what it was to FILE
//                     (Linux: the path it is open on; Windows: disk, char, pipe)
//   stdout BYTES      write that many zero bytes to standard output
//   flood MIB         write that many MiB of "x" to standard error
//   duration SECONDS  write FFmpeg's input banner with that duration ("N/A" for none)
//   stderr TEXT       write TEXT to standard error
//   stderr_file FILE  write the bytes of FILE to standard error
//   progress MEDIA_SECONDS WALL_MS STEPS
//                     write STEPS statistics lines as FFmpeg does, each ended by CR
//                     but the last by LF, whose "time=" climbs evenly to
//                     MEDIA_SECONDS, spread over WALL_MS
//   sleep MS          wait that long, then go on
//   hang [SECONDS]    wait, by default 60 seconds, then go on (a test ends it sooner)
//   signal NAME       end abnormally: on Linux by the signal NAME (SEGV, KILL, ...),
//                     on Windows as a crash (SEGV: access violation) or a forced end
//   exit CODE         exit with that status (0 when not given)
//
// A conversion (a run with "-i") that exits with 0 and has no "output" order leaves an
// empty output file, as FFmpeg leaves one.
//
// Copied as "ffprobe" ("ffprobe.exe") it stands in for ffprobe: it reads its orders
// from "stand-in-ffprobe.txt" beside it where that file is there (else from
// "stand-in.txt"), the file it describes being the input; it never writes that file
// ("output" is not carried out), and when it exits with 0 it describes the file on
// standard output as one audio stream of unknown length, in the JSON ffprobe writes.
// The orders are carried out in the order of that list, whatever their order in the file.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
std::string utf8(const std::wstring &wide)
{
    if (wide.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), size, nullptr, nullptr);
    return out;
}
#endif

// The arguments as UTF-8 (on Windows from the wide command line, so that any name
// survives), program name first.
std::vector<std::string> arguments(int argc, char **argv)
{
    std::vector<std::string> args;
#if defined(_WIN32)
    (void)argc;
    (void)argv;
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            args.push_back(utf8(wide[i]));
        LocalFree(wide);
    }
#else
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    return args;
}

fs::path own_folder()
{
#if defined(_WIN32)
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    buffer.resize(n);
    return fs::path(buffer).parent_path();
#else
    return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

fs::path path_of(const std::string &utf8_path, const fs::path &base)
{
    const fs::path p = fs::u8path(utf8_path);
    // Windows' long form ("\\?\C:\...") is absolute, whatever the library makes of it.
    if (utf8_path.rfind("\\\\?\\", 0) == 0)
        return p;
    return p.is_absolute() ? p : base / p;
}

long process_id()
{
#if defined(_WIN32)
    return long(GetCurrentProcessId());
#else
    return long(getpid());
#endif
}

bool glob_match(const char *pattern, const char *text)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*')
        return glob_match(pattern + 1, text) || (*text != '\0' && glob_match(pattern, text + 1));
    if (*text != '\0' && (*pattern == '?' || *pattern == *text))
        return glob_match(pattern + 1, text + 1);
    return false;
}

std::string replace_all(std::string text, const std::string &from, const std::string &to)
{
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

std::string unescape(const std::string &value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < value.size()) {
            out += char(std::strtol(value.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

// The orders that apply to a run with this input.
std::map<std::string, std::string> read_orders(const fs::path &file, const std::string &input,
                                               const std::string &folder)
{
    std::map<std::string, std::string> orders;
    std::ifstream in(file, std::ios::binary);
    const std::string name = fs::u8path(input).filename().u8string();
    bool applies = true;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            applies = glob_match(line.substr(1, line.size() - 2).c_str(), name.c_str());
            continue;
        }
        if (!applies)
            continue;
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        // Escapes first: a Windows folder's backslashes are not escapes.
        orders[key] = replace_all(replace_all(unescape(value), "{input}", input), "{dir}", folder);
    }
    return orders;
}

bool write_to(FILE *stream, const std::string &bytes)
{
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    std::fflush(stream);
    return ok;
}

void write_file(const fs::path &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The file appears with its whole content at once, for a test that polls for it.
void write_file_whole(const fs::path &path, const std::string &content)
{
    fs::path temporary = path;
    temporary += ".part";
    write_file(temporary, content);
    std::error_code ignored;
    fs::rename(temporary, path, ignored);
}

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string job_membership()
{
#if defined(_WIN32)
    BOOL in_job = FALSE;
    if (!IsProcessInJob(GetCurrentProcess(), nullptr, &in_job) || !in_job)
        return "none";
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &limits, sizeof limits, nullptr))
        return "job (its limits unreadable: error " + std::to_string(GetLastError()) + ")";
    if (limits.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE)
        return "kill-on-close";
    return "job (limits " + std::to_string(limits.BasicLimitInformation.LimitFlags) + ")";
#else
    return "none";
#endif
}

std::string describe_stdin()
{
#if defined(_WIN32)
    switch (GetFileType(GetStdHandle(STD_INPUT_HANDLE))) {
    case FILE_TYPE_DISK: return "disk";
    case FILE_TYPE_CHAR: return "char";
    case FILE_TYPE_PIPE: return "pipe";
    default: return "unknown";
    }
#else
    std::error_code error;
    return fs::read_symlink("/proc/self/fd/0", error).string();
#endif
}

std::string clock_text(double seconds)
{
    const long centis = long(seconds * 100 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%02ld", centis / 360000, centis / 6000 % 60,
                  centis / 100 % 60, centis % 100);
    return text;
}

void sleep_ms(long long ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The steps of a "script" order; `folder` is the stand-in's own.
void run_script(const fs::path &file, const fs::path &folder)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        const std::string step = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (step == "wait") {
            const fs::path gate = path_of(rest, folder);
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            std::error_code ignored;
            while (!fs::exists(gate, ignored) && std::chrono::steady_clock::now() < until)
                sleep_ms(2);
            continue;
        }
        const size_t text_at = rest.find(' ');
        const double seconds = std::atof(rest.substr(0, text_at).c_str());
        sleep_ms((long long)(seconds * 1000));
        if (step == "after" && text_at != std::string::npos)
            write_to(stderr, unescape(rest.substr(text_at + 1)));
    }
}

[[noreturn]] void end_abnormally(const std::string &signal_name)
{
#if defined(_WIN32)
    // As a crash would end it, without a crash dialog or a debugger being started.
    const UINT code = signal_name == "SEGV" ? 0xC0000005u : 1u;
    TerminateProcess(GetCurrentProcess(), code);
    std::_Exit(int(code));
#else
    const std::map<std::string, int> signals = {{"SEGV", SIGSEGV}, {"KILL", SIGKILL}, {"TERM", SIGTERM},
                                                {"ABRT", SIGABRT}, {"INT", SIGINT},   {"HUP", SIGHUP}};
    const auto found = signals.find(signal_name);
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::signal(SIGSEGV, SIG_DFL);
    raise(found == signals.end() ? SIGKILL : found->second);
    std::_Exit(128);
#endif
}

} // namespace

int main(int argc, char **argv)
{
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const std::vector<std::string> args = arguments(argc, argv);
    std::string input;
    for (size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "-i") {
            input = args[i + 1];
            break;
        }
    }
    const fs::path folder = own_folder();
    const bool as_ffprobe = !args.empty() && fs::u8path(args[0]).stem() == "ffprobe";
    const fs::path own_orders = folder / "stand-in-ffprobe.txt";
    auto orders = read_orders(as_ffprobe && fs::exists(own_orders) ? own_orders : folder / "stand-in.txt", input,
                              folder.u8string());
    const auto has = [&](const char *key) { return orders.count(key) > 0; };
    const auto path = [&](const char *key) { return path_of(orders[key], folder); };
    const auto number = [&](const char *key) { return std::atoll(orders[key].c_str()); };

    if (has("log")) {
        std::string lines;
        for (size_t i = 1; i < args.size(); ++i)
            lines += args[i] + '\n';
        std::ofstream(path("log"), std::ios::binary | std::ios::app) << lines << "--end--\n";
    }
    if (has("inputs"))
        std::ofstream(path("inputs"), std::ios::binary | std::ios::app) << input << '\n';
    if (has("pid"))
        write_file_whole(path("pid"), std::to_string(process_id()) + '\n');
    if (has("job"))
        write_file_whole(path("job"), job_membership() + '\n');
    if (has("output") && args.size() > 1 && !as_ffprobe)
        write_file(path_of(args.back(), fs::current_path()), orders["output"]);
    if (has("script"))
        run_script(path("script"), folder);
    if (has("stdin")) {
        const std::string where = describe_stdin();
        char buffer[4096];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        write_file_whole(path("stdin"), where + '\n');
    }
    if (has("stdout")) {
        const std::string zeros(64 * 1024, '\0');
        for (long long left = number("stdout"); left > 0; left -= (long long)zeros.size())
            write_to(stdout, left < (long long)zeros.size() ? zeros.substr(0, size_t(left)) : zeros);
    }
    if (has("flood")) {
        const std::string mib(1024 * 1024, 'x');
        for (long long i = 0; i < number("flood"); ++i)
            write_to(stderr, mib);
    }
    if (has("duration")) {
        const std::string value = orders["duration"];
        const std::string shown = value == "N/A" ? value : clock_text(std::atof(value.c_str()));
        write_to(stderr, "Input #0, wav, from '" + input + "':\n  Duration: " + shown
                             + ", bitrate: 1411 kb/s\n  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), "
                               "44100 Hz, 2 channels, s16, 1411 kb/s\n");
    }
    if (has("stderr"))
        write_to(stderr, orders["stderr"]);
    if (has("stderr_file"))
        write_to(stderr, read_file(path("stderr_file")));
    if (has("progress")) {
        std::istringstream fields(orders["progress"]);
        double media_seconds = 0;
        long long wall_ms = 0;
        int steps = 1;
        fields >> media_seconds >> wall_ms >> steps;
        steps = steps < 1 ? 1 : steps;
        for (int step = 1; step <= steps; ++step) {
            sleep_ms(wall_ms / steps);
            char line[160];
            std::snprintf(line, sizeof line, "size=%8dkB time=%s bitrate= 128.0kbits/s speed=%.3gx    %c",
                          16 * step, clock_text(media_seconds * step / steps).c_str(),
                          wall_ms > 0 ? media_seconds * 1000.0 / double(wall_ms) : 100.0,
                          step == steps ? '\n' : '\r');
            write_to(stderr, line);
        }
    }
    if (has("sleep"))
        sleep_ms(number("sleep"));
    if (has("hang"))
        sleep_ms(1000 * (orders["hang"].empty() ? 60 : number("hang")));
    if (has("signal"))
        end_abnormally(orders["signal"]);
    const int code = has("exit") ? int(number("exit")) : 0;
    if (as_ffprobe) {
        if (code == 0)
            write_to(stdout, "{\"streams\": [{\"codec_type\": \"audio\", \"codec_name\": \"pcm_s16le\", "
                             "\"sample_rate\": \"44100\"}], \"format\": {}}\n");
        return code;
    }
    // As FFmpeg, a conversion that succeeds leaves an output file.
    if (code == 0 && !input.empty() && !has("output") && args.size() > 1)
        write_file(path_of(args.back(), fs::current_path()), "");
    return code;
}
