// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media_probe.h"

#include "engine/child_control.h"
#include "engine/clock_text.h"
#include "engine/ffmpeg_words.h"
#include "engine/media_files.h"
#include "engine/program_lookup.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// The last line of ffprobe's error output, without the path it starts with.
QString last_words(const QString &path, const QByteArray &errors)
{
    // Blank lines are dropped here, so the result is empty only when nothing but component
    // prefixes, the path or white space was written.
    const QStringList lines = QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Walked from the end, so the last line that still says something wins. For the path
    // "/a/b.mp4", the line "/a/b.mp4: Invalid data found when processing input" loses its first
    // ten characters, the path and ": ", and gives "Invalid data found when processing input".
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        QString words = ffmpeg_words::text_without_component(line->trimmed()).trimmed();
        if (words.startsWith(path + QStringLiteral(": ")))
            words = words.mid(path.size() + 2);
        if (!words.isEmpty())
            return words;
    }
    return QString();
}

// A type that matches none of the names, or one that is absent and so reads as an empty string,
// becomes data, so a stream is never dropped for its type.
MediaStream::Kind kind_of(const QString &type)
{
    if (type == QLatin1String("video"))
        return MediaStream::Kind::video;
    if (type == QLatin1String("audio"))
        return MediaStream::Kind::audio;
    if (type == QLatin1String("subtitle"))
        return MediaStream::Kind::subtitle;
    if (type == QLatin1String("attachment"))
        return MediaStream::Kind::attachment;
    return MediaStream::Kind::data;
}

// Whether the file begins with the box an mp4 (or mov, m4a, 3gp) begins with: ffprobe
// says "moov atom not found" of any file named so, but only of such a file does it
// mean that the file was cut off.
bool begins_as_mp4(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened counts as not mp4, and from_ffprobe() then reports it as
    // not_media instead of incomplete.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first four bytes are the box's size and may hold any value; only the type in bytes 4 to
    // 7 is compared. The size check turns away files shorter than eight bytes.
    const QByteArray head = file.read(8);
    return head.size() == 8 && head.mid(4) == "ftyp";
}

// Keys that ffprobe left out do no harm: QJsonValue gives an empty string, 0 or the stated default
// for them. An absent index becomes -1, which no real stream has.
MediaStream stream_from(const QJsonObject &object)
{
    MediaStream stream;
    stream.kind = kind_of(object.value(QStringLiteral("codec_type")).toString());
    stream.index = object.value(QStringLiteral("index")).toInt(-1);
    stream.codec = object.value(QStringLiteral("codec_name")).toString();
    const QJsonObject disposition = object.value(QStringLiteral("disposition")).toObject();
    // The flags are the numbers 0 and 1 in the JSON, and toBool() of a number would give false,
    // hence toInt().
    stream.is_default = disposition.value(QStringLiteral("default")).toInt() != 0;
    stream.forced = disposition.value(QStringLiteral("forced")).toInt() != 0;
    const QJsonObject tags = object.value(QStringLiteral("tags")).toObject();
    stream.language = tags.value(QStringLiteral("language")).toString();
    stream.title = tags.value(QStringLiteral("title")).toString();
    if (stream.kind == MediaStream::Kind::video) {
        // A cover picture of a sound file is a one-frame "video" stream.
        stream.cover = disposition.value(QStringLiteral("attached_pic")).toInt() != 0;
        stream.width = object.value(QStringLiteral("width")).toInt();
        stream.height = object.value(QStringLiteral("height")).toInt();
    } else if (stream.kind == MediaStream::Kind::audio) {
        // ffprobe writes the rate as a string.
        stream.sample_rate = object.value(QStringLiteral("sample_rate")).toString().toInt();
    } else if (stream.kind == MediaStream::Kind::attachment) {
        stream.mime_type = tags.value(QStringLiteral("mimetype")).toString();
    }
    return stream;
}

QString video_words(const MediaStream &video)
{
    if (video.width > 0 && video.height > 0)
        return ProbeResult::tr("video %1×%2 %3").arg(video.width).arg(video.height).arg(video.codec);
    return ProbeResult::tr("video %1").arg(video.codec);
}

// The sample rate is told only for a file of sound alone, where it says most.
QString audio_words(const MediaStream &audio, bool with_rate)
{
    // A rate that is missing or was not a number has become 0 and is left out of the text.
    if (!with_rate || audio.sample_rate <= 0)
        return ProbeResult::tr("audio %1").arg(audio.codec);
    // 44100 gives "44.1" and 48000 gives "48": the 'g' format drops trailing zeros. The decimal
    // sign follows the user's locale.
    return ProbeResult::tr("audio %1 %2 kHz").arg(audio.codec, QLocale().toString(audio.sample_rate / 1000.0, 'g', 6));
}

} // namespace

QStringList ProbeResult::ffprobe_arguments(const QString &path)
{
    // The level "error" keeps chatter out of the error output, from which last_words() takes the
    // reason. The entries asked for are those that stream_from() and from_ffprobe() read, so a new
    // field there needs its name added here. The path follows "-i", so a name that begins with a
    // dash is not taken for an option.
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-print_format"),
            QStringLiteral("json"),
            QStringLiteral("-show_entries"),
            QStringLiteral("format=duration:format_tags"
                           ":stream=index,codec_type,codec_name,width,height,sample_rate"
                           ":stream_tags=language,title,mimetype:stream_disposition=default,forced,attached_pic"
                           ":chapter=id"),
            QStringLiteral("-i"),
            path};
}

// Turns one finished run into a result, for both the queued probes and probe_and_wait(). The
// checks go from crash to exit code to streams, and the output is parsed only after exit code 0. A
// crash says nothing about the file, so kind keeps its default there and only the reason is set.
ProbeResult ProbeResult::from_ffprobe(const QString &path, bool crashed, int exit_code, const QByteArray &output,
                                      const QByteArray &errors)
{
    ProbeResult result;
    if (crashed) {
        result.reason = tr("ffprobe stopped unexpectedly");
        return result;
    }
    if (exit_code != 0) {
        // Every line is looked at, not just the last, because the message of a cut-off file can be
        // followed by a more general one. The file itself is opened only once such a message has
        // been found.
        for (const QByteArray &line : errors.split('\n')) {
            if (ffmpeg_words::is_cut_off_file(ffmpeg_words::without_component(ffmpeg_words::trimmed(line)))
                && begins_as_mp4(path)) {
                result.kind = Kind::incomplete;
                result.reason = QString::fromUtf8(ffmpeg_words::trimmed(ffmpeg_words::without_component(line)));
                return result;
            }
        }
        result.kind = Kind::not_media;
        result.reason = last_words(path, errors);
        if (result.reason.isEmpty())
            result.reason = tr("ffprobe ended with exit code %1").arg(exit_code);
        return result;
    }
    // Output that is not valid JSON gives an empty object, so it ends below as a file without
    // streams.
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray())
        result.streams.append(stream_from(value.toObject()));
    // first() passes over covers, so a file whose only "video" is a cover picture, with no sound,
    // is not media.
    if (!result.first(MediaStream::Kind::video) && !result.first(MediaStream::Kind::audio)) {
        result.kind = Kind::not_media;
        result.reason = tr("no audio or video stream");
        return result;
    }
    result.kind = Kind::media;
    result.chapters = int(root.value(QStringLiteral("chapters")).toArray().size());
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    // Only the names of the file's own tags are kept, not their values; the tags of single streams
    // are not among them.
    result.tags = format.value(QStringLiteral("tags")).toObject().keys();
    bool known = false;
    // The duration comes as a string. When it is absent or no number, known stays false and
    // duration_ms keeps its default.
    const double seconds = format.value(QStringLiteral("duration")).toString().toDouble(&known);
    // Adding 0.5 before the cut to an integer rounds to the nearest millisecond: "12.3456" gives
    // 12346.1 and so 12346.
    if (known && seconds >= 0)
        result.duration_ms = qint64(seconds * 1000 + 0.5);
    return result;
}

ProbeResult ProbeResult::not_a_regular_file()
{
    ProbeResult result;
    result.kind = Kind::not_regular_file;
    result.reason = tr("not a regular file");
    return result;
}

bool MediaStream::is_image_subtitle() const
{
    // FFmpeg's subtitle codecs that are pictures; every other one is text.
    static const QStringList pictures = {
        QStringLiteral("dvd_subtitle"), QStringLiteral("dvb_subtitle"), QStringLiteral("hdmv_pgs_subtitle"),
        QStringLiteral("xsub"), QStringLiteral("dvb_teletext"),
    };
    return kind == Kind::subtitle && pictures.contains(codec);
}

bool MediaStream::is_font() const
{
    // Either sign is enough. The MIME test covers both "font/ttf" and
    // "application/x-truetype-font", and it is case sensitive.
    return kind == Kind::attachment
           && (codec == QLatin1String("ttf") || codec == QLatin1String("otf")
               || mime_type.contains(QLatin1String("font")));
}

// The pointer leads into this result's own list, so it must not be used after the list has changed
// or the result is gone. It is null when there is no such stream.
const MediaStream *ProbeResult::first(MediaStream::Kind kind) const
{
    for (const MediaStream &stream : streams) {
        if (stream.kind == kind && !stream.cover)
            return &stream;
    }
    return nullptr;
}

QString ProbeResult::not_media_words()
{
    return tr("not a media file");
}

QString ProbeResult::words() const
{
    switch (kind) {
    case Kind::unknown:
        return QString();
    case Kind::not_regular_file:
        return reason;
    case Kind::incomplete:
        return tr("the file is incomplete");
    case Kind::not_media:
        return tr("not a media file: %1").arg(reason);
    case Kind::media:
        break;
    }
    QStringList parts;
    const MediaStream *video = first(MediaStream::Kind::video);
    const MediaStream *audio = first(MediaStream::Kind::audio);
    if (video)
        parts << video_words(*video);
    if (audio)
        parts << audio_words(*audio, !video);
    QString text = parts.join(QStringLiteral(", "));
    // A negative duration stands for an unknown one and adds nothing. Otherwise it is rounded to
    // whole seconds: 1499 ms gives 1 and 1500 ms gives 2.
    if (duration_ms >= 0)
        text += QStringLiteral(" · ") + clock_text((duration_ms + 500) / 1000);
    return text;
}

// The queue and the ffprobe children, on the prober's thread: every member is used only
// there. The children are the thread's worker's, and end with the thread.
class ProbeRunner
{
public:
    explicit ProbeRunner(BackgroundThread &background, MediaProbe &probe) : background(background), probe(probe) {}

    void add(int round, const QStringList &paths)
    {
        // Each path keeps the round it was added in, since its result is answered under that round
        // and not under the latest one.
        for (const QString &path : paths)
            pending.append({path, round});
        latest = round;
        start_more();
    }

    void cancel(int round)
    {
        latest = round;
        pending.clear();
        // stop() does not touch the running list, so the loop can go over it and the list is
        // emptied afterwards.
        for (QProcess *process : std::as_const(running))
            stop(process);
        running.clear();
    }

    // The prober is going: every child is stopped and gone before the thread ends.
    void finish_all()
    {
        cancel(latest);
        for (QProcess *process : std::as_const(stopping)) {
            process->waitForFinished(5000);
            delete process;
        }
        stopping.clear();
    }

private:
    struct Entry {
        QString path;
        int round = 0;
    };

    // Parent of the children and receiver of their signals: the handlers run on the worker's
    // thread, and stop() can cut them all off by naming this one object.
    QObject *context() const { return background.worker(); }

    // Fills the free places and reports when no work is left. It is called after each add and each
    // ended run. A special file is answered without taking a place, so the loop goes on to the
    // next path, and the check for the end comes after the loop.
    void start_more()
    {
        if (running.size() < MediaProbe::at_once && !pending.isEmpty()) {
            const QString ffprobe = find_program(QStringLiteral("ffprobe"));
            // Without it nothing can be told about any of them.
            if (ffprobe.isEmpty())
                pending.clear();
            while (running.size() < MediaProbe::at_once && !pending.isEmpty())
                start(ffprobe, pending.takeFirst());
        }
        if (running.isEmpty() && pending.isEmpty()) {
            MediaProbe *to = &probe;
            background.answer(latest, [to] { emit to->all_probed(); });
        }
    }

    void start(const QString &ffprobe, const Entry &entry)
    {
        // ffprobe would wait at the open of a FIFO until something writes to it.
        if (is_special_file(entry.path)) {
            MediaProbe *to = &probe;
            background.answer(entry.round, [to, path = entry.path] {
                emit to->probed(path, ProbeResult::not_a_regular_file());
            });
            return;
        }
        auto *process = new QProcess(context());
        // Listed before it is started, because end() ignores a process that is not in the list,
        // and a failed start must still be reported.
        running.append(process);
        process->setStandardInputFile(QProcess::nullDevice());
        // A child of the process, so the timer goes when the process is deleted.
        auto *limit = new QTimer(process);
        limit->setSingleShot(true);
        QObject::connect(limit, &QTimer::timeout, context(), [this, process, entry] {
            ProbeResult late;
            late.reason = ProbeResult::tr("ffprobe took too long");
            end(process, entry, late);
        });
        QObject::connect(process, &QProcess::finished, context(),
                         [this, process, entry](int exit_code, QProcess::ExitStatus status) {
                             end(process, entry,
                                 ProbeResult::from_ffprobe(entry.path, status == QProcess::CrashExit, exit_code,
                                                           process->readAllStandardOutput(),
                                                           process->readAllStandardError()));
                         });
        QObject::connect(process, &QProcess::errorOccurred, context(),
                         [this, process, entry](QProcess::ProcessError error) {
                             // Other errors, such as a crash, are followed by finished, which
                             // reports them. After a failed start there is no finished, so that
                             // case is handled here.
                             if (error != QProcess::FailedToStart)
                                 return;
                             ProbeResult none;
                             none.reason = process->errorString();
                             end(process, entry, none);
                         });
        limit->start(MediaProbe::time_limit_ms);
        process->start(ffprobe, ProbeResult::ffprobe_arguments(entry.path));
    }

    // Stops a child of no more use; it is deleted once it has ended.
    void stop(QProcess *process)
    {
        // Must come before the kill: otherwise the end of the killed child would reach the
        // handlers set in start(). The handler connected below is added afterwards and so stays.
        process->disconnect(context());
        if (process->state() == QProcess::NotRunning) {
            // stop() can be running inside a signal of this very process, so the object is deleted
            // later, from the event loop.
            process->deleteLater();
            return;
        }
        stopping.append(process);
        QObject::connect(process, &QProcess::finished, context(), [this, process] {
            stopping.removeOne(process);
            process->deleteLater();
        });
        process->kill();
    }

    // The run of `process` is over: its result goes out and the next file starts.
    void end(QProcess *process, const Entry &entry, const ProbeResult &result)
    {
        // The time limit, the finish and a failed start all lead here, and the first one takes the
        // process off the list. Whatever comes later for it, such as a timer that fires after a
        // cancel, finds it gone and does nothing.
        if (!running.removeOne(process))
            return;
        stop(process);
        MediaProbe *to = &probe;
        background.answer(entry.round, [to, path = entry.path, result] { emit to->probed(path, result); });
        // Comes after the answer, so that the last file's result is handed over before all_probed.
        start_more();
    }

    BackgroundThread &background;
    MediaProbe &probe;
    // Taken from the front, so files are started in the order they were added.
    QList<Entry> pending;
    // Holds at most MediaProbe::at_once children, as the size is checked before each start.
    QList<QProcess *> running;
    // Killed, not yet ended.
    QList<QProcess *> stopping;
    // The round of the last add or cancel, under which all_probed is answered.
    int latest = 0;
};

MediaProbe::MediaProbe(QObject *parent)
    : QObject(parent), runner(std::make_unique<ProbeRunner>(background, *this))
{
    // Needed for a signal that carries a ProbeResult to be queued from one thread to another.
    qRegisterMetaType<ProbeResult>();
}

// The children end on the runner's thread, then the thread ends (background is the
// last member), then the runner, which no longer runs anywhere.
MediaProbe::~MediaProbe()
{
    ProbeRunner *target = runner.get();
    background.run([target] { target->finish_all(); });
}

void MediaProbe::probe(const QStringList &paths)
{
    // An empty list starts nothing, so no all_probed follows from it.
    if (paths.isEmpty())
        return;
    ProbeRunner *target = runner.get();
    // Read at the time of the call and not inside the task: if cancel() comes before the task
    // runs, these paths still belong to the round they were asked in.
    const int now = background.round();
    background.run([target, now, paths] { target->add(now, paths); });
}

void MediaProbe::cancel()
{
    ProbeRunner *target = runner.get();
    const int next = background.cancel();
    background.run([target, next] { target->cancel(next); });
}

// Probes one file while the caller's thread waits. A run that was stopped returns an empty result
// with no reason, whereas one that ran out of time, or could not start, says why.
ProbeResult probe_and_wait(const QString &path, const std::function<bool()> &stop)
{
    // ffprobe would wait at the open of a FIFO until something writes to it.
    if (is_special_file(path))
        return ProbeResult::not_a_regular_file();
    ProbeResult result;
    const QString ffprobe = find_program(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) {
        result.reason = ProbeResult::tr("ffprobe not found");
        return result;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // As the worker's FFmpeg: no console window, and gone with the application.
    child_control::prepare_start(process);
    process.start(ffprobe, ProbeResult::ffprobe_arguments(path));
    if (!process.waitForStarted(-1)) {
        result.reason = process.errorString();
        return result;
    }
    // Asked now and then whether to stop, so that a cancel is heard.
    constexpr int poll_ms = 50;
    const QDeadlineTimer limit(MediaProbe::time_limit_ms);
    // waitForFinished() also returns false when the process has already ended, so the state is
    // asked as well; otherwise the loop could go on until the time limit.
    while (!process.waitForFinished(poll_ms) && process.state() != QProcess::NotRunning) {
        const bool stopped = stop && stop();
        if (stopped || limit.hasExpired()) {
            process.kill();
            // Waits until the killed child is really gone, so that the QProcess is not destroyed
            // with it still running.
            process.waitForFinished(-1);
            if (!stopped)
                result.reason = ProbeResult::tr("ffprobe took too long");
            return result;
        }
    }
    return ProbeResult::from_ffprobe(path, process.exitStatus() == QProcess::CrashExit, process.exitCode(),
                                     process.readAllStandardOutput(), process.readAllStandardError());
}
