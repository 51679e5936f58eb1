// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/background_thread.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// One stream of a file, as ffprobe names it.
struct MediaStream {
    enum class Kind { video, audio, subtitle, attachment, data };
    Kind kind = Kind::audio;
    // FFmpeg's name of the codec: "h264", "flac", "subrip", "ttf"; empty when unknown.
    QString codec;
    // Video only; 0 when unknown.
    int width = 0;
    int height = 0;
    // Audio only, in Hz; 0 when unknown.
    int sample_rate = 0;
    // Its number in the file, as FFmpeg counts the file's streams; -1 when unknown.
    int index = -1;
    // Its language (ISO 639-2, "eng") and title, where the file names them.
    QString language;
    QString title;
    // Its flags: the track a player picks first, and a track shown whatever the
    // player's choice (subtitles).
    bool is_default = false;
    bool forced = false;
    // Video only: a still picture attached to the file (a cover), not a film.
    bool cover = false;
    // Attachment only: its MIME type ("application/x-truetype-font").
    QString mime_type;

    // A video stream that is a film, not a cover.
    bool is_film() const { return kind == Kind::video && !cover; }
    // A subtitle drawn as pictures (DVD, DVB, Blu-ray), not written as text.
    bool is_image_subtitle() const;
    // An attachment that is a font (of a subtitle's styles).
    bool is_font() const;
};

// What ffprobe found a file to be.
struct ProbeResult {
    Q_DECLARE_TR_FUNCTIONS(ProbeResult)

public:
    enum class Kind {
        // A file with at least one audio or video stream.
        media,
        // ffprobe could not read it as media, or it holds no audio or video stream.
        not_media,
        // Nothing is known: ffprobe crashed, could not start or took too long.
        unknown,
    };

    Kind kind = Kind::unknown;
    // The length, or -1 when ffprobe does not know it.
    qint64 duration_ms = -1;
    // Every stream of the file, in the file's order: also covers, subtitles,
    // attachments and data.
    QList<MediaStream> streams;
    // How many chapters the file marks, and the names of its own (global) tags.
    int chapters = 0;
    QStringList tags;
    // not_media: ffprobe's own words of why (or "no audio or video stream");
    // unknown: what went wrong with ffprobe. Empty for media.
    QString reason;

    // The result of one ffprobe run on `path` with the arguments of ffprobe_arguments():
    // its exit (`crashed`: it did not exit by itself), its standard output (JSON) and its
    // error output.
    static ProbeResult from_ffprobe(const QString &path, bool crashed, int exit_code, const QByteArray &output,
                                    const QByteArray &errors);
    // The arguments that make ffprobe describe `path` for from_ffprobe().
    static QStringList ffprobe_arguments(const QString &path);

    // The first film or sound stream, of that kind; null for none.
    const MediaStream *first(MediaStream::Kind kind) const;

    // In a few words for the file list: "video 1920×1080 h264, audio aac · 2:03:10",
    // "audio flac 44.1 kHz · 4:12", "not a media file: <reason>"; empty when unknown.
    QString words() const;
};
Q_DECLARE_METATYPE(ProbeResult)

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
    static constexpr int time_limit_ms = 30000;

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
// thread. Unknown without ffprobe.
ProbeResult probe_and_wait(const QString &path);
