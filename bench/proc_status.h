// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Peak-memory probes from /proc/self, shared by the Qt benchmarks and the plain launcher.

#include <fstream>
#include <string>

// Resets this process's peak resident set size to its current size, so that a later
// peak_rss_kib() shows only what was touched after this call (Linux 4.0 and later).
inline void reset_peak_rss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"), or -1 when unknown.
inline long status_kib(const std::string &field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    }
    return -1;
}

// Peak resident set size of this process in KiB (VmHWM), or -1 when unknown.
inline long peak_rss_kib()
{
    return status_kib("VmHWM:");
}

// Resident set size of this process now, in KiB.
inline long rss_kib()
{
    return status_kib("VmRSS:");
}
