// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/common/background_thread.h"
#include "engine/probe/probe_result.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ProbeRunner;

// Finds out in the background what each file is, with ffprobe (found as ffmpeg is:
// beside the program on Windows, then on PATH), at most `at_once` files at a time. The
// ffprobe children live on a thread of the prober's own and are only touched there;
// the prober itself lives on the thread that made it (the UI thread), where its
// signals arrive. Without ffprobe nothing is probed and probed() never comes.
class MediaProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int at_once = 2;
    // The longest one ffprobe run may take; it is then stopped and the file is unknown.
    static constexpr int time_limit_ms = probe_time_limit_ms;

    explicit MediaProbe(QObject *parent = nullptr);
    // Stops the runs in progress and ends the prober's thread.
    ~MediaProbe() override;

    // Queues the files, after those queued before; returns at once.
    void probe(const QStringList &paths);
    // Forgets every file queued and stops the runs in progress; returns at once. No
    // probed() comes for any file queued before the call.
    void cancel();

signals:
    // What `path` is, once for each time it was queued (unless cancelled).
    void probed(const QString &path, const ProbeResult &result);
    // Every file queued so far has been probed, or there is no ffprobe.
    void all_probed();

private:
    // Used only on the background thread.
    std::unique_ptr<ProbeRunner> runner;
    BackgroundThread background{QStringLiteral("media probe"), this};
};

// What `path` is, from one ffprobe run in the calling thread, which waits for it (at
// most MediaProbe::time_limit_ms): for a thread that may wait on a child, never the UI
// thread. Unknown without ffprobe, and when `stop` says so while it runs (the child is
// then killed). A FIFO, a socket or a device is not probed (not_a_regular_file()).
ProbeResult probe_and_wait(const QString &path, const std::function<bool()> &stop = {});
