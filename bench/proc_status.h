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

// Peak resident set size of this process in KiB (VmHWM), or -1 when unknown.
inline long peak_rss_kib()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}
