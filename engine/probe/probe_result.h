// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What ffprobe says a file is, and how its answer is read: pure, no child is run here
// (media_probe.h runs ffprobe).

// The longest one ffprobe run may take; it is then stopped and the file is unknown.
constexpr int probe_time_limit_ms = 30000;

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
        // A media file cut off before the end its container needs (an mp4 without its
        // index: "moov atom not found"), as a full disk or a broken copy leaves it.
        incomplete,
        // A FIFO, a socket or a device, not a file: reading it may wait forever or
        // never end, so it is not probed (nor converted).
        not_regular_file,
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
    // unknown: what went wrong with ffprobe; not_regular_file: "not a regular file";
    // incomplete: ffprobe's words that say so ("moov atom not found").
    // Empty for media.
    QString reason;

    // The result of one ffprobe run on `path` with the arguments of ffprobe_arguments():
    // its exit (`crashed`: it did not exit by itself), its standard output (JSON) and its
    // error output. Where ffprobe finds no index in an mp4, the file's first bytes tell
    // a file cut off (incomplete) from one that is no mp4 at all.
    static ProbeResult from_ffprobe(const QString &path, bool crashed, int exit_code, const QByteArray &output,
                                    const QByteArray &errors);
    // The result for a path that is_special_file() (media_files.h) names, without ffprobe.
    static ProbeResult not_a_regular_file();
    // "not a media file", as a file's failure says it where the probe found it no media.
    static QString not_media_words();
    // The arguments that make ffprobe describe `path` for from_ffprobe().
    static QStringList ffprobe_arguments(const QString &path);

    // The first film or sound stream, of that kind; null for none.
    const MediaStream *first(MediaStream::Kind kind) const;

    // In a few words for the file list: "video 1920×1080 h264, audio aac · 2:03:10",
    // "audio flac 44.1 kHz · 4:12", "not a media file: <reason>", "not a regular file",
    // "the file is incomplete";
    // empty when unknown.
    QString words() const;
};
Q_DECLARE_METATYPE(ProbeResult)
