// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media_probe.h"

#include "engine/clock_text.h"
#include "engine/program_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// FFmpeg's tools name the component that speaks in front: "[mov,mp4 @ 0x55cf...] ".
QString without_component(const QString &line)
{
    static const QRegularExpression component(QStringLiteral("^\\[[^\\]]* @ [^\\]]*\\]\\s*"));
    return QString(line).remove(component);
}

// The last line of ffprobe's error output, without the path it starts with.
QString last_words(const QString &path, const QByteArray &errors)
{
    const QStringList lines = QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        QString words = without_component(line->trimmed());
        if (words.startsWith(path + QStringLiteral(": ")))
            words = words.mid(path.size() + 2);
        if (!words.isEmpty())
            return words;
    }
    return QString();
}

std::optional<MediaStream> stream_from(const QJsonObject &object)
{
    MediaStream stream;
    const QString type = object.value(QStringLiteral("codec_type")).toString();
    if (type == QLatin1String("video")) {
        // A cover picture of a sound file is a one-frame "video" stream.
        if (object.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt())
            return std::nullopt;
        stream.kind = MediaStream::Kind::video;
        stream.width = object.value(QStringLiteral("width")).toInt();
        stream.height = object.value(QStringLiteral("height")).toInt();
    } else if (type == QLatin1String("audio")) {
        stream.kind = MediaStream::Kind::audio;
        // ffprobe writes the rate as a string.
        stream.sample_rate = object.value(QStringLiteral("sample_rate")).toString().toInt();
    } else {
        return std::nullopt;
    }
    stream.codec = object.value(QStringLiteral("codec_name")).toString();
    return stream;
}

const MediaStream *first_of(const QList<MediaStream> &streams, MediaStream::Kind kind)
{
    for (const MediaStream &stream : streams) {
        if (stream.kind == kind)
            return &stream;
    }
    return nullptr;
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
    if (!with_rate || audio.sample_rate <= 0)
        return ProbeResult::tr("audio %1").arg(audio.codec);
    return ProbeResult::tr("audio %1 %2 kHz").arg(audio.codec, QLocale().toString(audio.sample_rate / 1000.0, 'g', 6));
}

} // namespace

QStringList ProbeResult::ffprobe_arguments(const QString &path)
{
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-print_format"),
            QStringLiteral("json"),
            QStringLiteral("-show_entries"),
            QStringLiteral("format=duration:stream=codec_type,codec_name,width,height,sample_rate"
                           ":stream_disposition=attached_pic"),
            QStringLiteral("-i"),
            path};
}

ProbeResult ProbeResult::from_ffprobe(const QString &path, bool crashed, int exit_code, const QByteArray &output,
                                      const QByteArray &errors)
{
    ProbeResult result;
    if (crashed) {
        result.reason = tr("ffprobe stopped unexpectedly");
        return result;
    }
    if (exit_code != 0) {
        result.kind = Kind::not_media;
        result.reason = last_words(path, errors);
        if (result.reason.isEmpty())
            result.reason = tr("ffprobe ended with exit code %1").arg(exit_code);
        return result;
    }
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray()) {
        if (const auto stream = stream_from(value.toObject()))
            result.streams.append(*stream);
    }
    if (result.streams.isEmpty()) {
        result.kind = Kind::not_media;
        result.reason = tr("no audio or video stream");
        return result;
    }
    result.kind = Kind::media;
    bool known = false;
    const double seconds =
        root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(&known);
    if (known && seconds >= 0)
        result.duration_ms = qint64(seconds * 1000 + 0.5);
    return result;
}

QString ProbeResult::words() const
{
    switch (kind) {
    case Kind::unknown:
        return QString();
    case Kind::not_media:
        return tr("not a media file: %1").arg(reason);
    case Kind::media:
        break;
    }
    QStringList parts;
    const MediaStream *video = first_of(streams, MediaStream::Kind::video);
    const MediaStream *audio = first_of(streams, MediaStream::Kind::audio);
    if (video)
        parts << video_words(*video);
    if (audio)
        parts << audio_words(*audio, !video);
    QString text = parts.join(QStringLiteral(", "));
    if (duration_ms >= 0)
        text += QStringLiteral(" · ") + clock_text((duration_ms + 500) / 1000);
    return text;
}

// The queue and the ffprobe children, on the prober's thread: every member is used only
// there. Results go to `deliver`, each with the round of the probe() call it answers.
class ProbeRunner : public QObject
{
public:
    std::function<void(int round, const QString &path, const ProbeResult &result)> deliver;
    std::function<void(int round)> idle;

    void add(int round, const QStringList &paths)
    {
        for (const QString &path : paths)
            pending.append({path, round});
        latest = round;
        start_more();
    }

    void cancel(int round)
    {
        latest = round;
        pending.clear();
        for (QProcess *process : std::as_const(running)) {
            process->disconnect(this);
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->kill();
        }
        running.clear();
    }

private:
    struct Entry {
        QString path;
        int round = 0;
    };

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
        if (running.isEmpty() && pending.isEmpty())
            idle(latest);
    }

    void start(const QString &ffprobe, const Entry &entry)
    {
        auto *process = new QProcess(this);
        running.append(process);
        process->setStandardInputFile(QProcess::nullDevice());
        auto *limit = new QTimer(process);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this, [this, process, entry] {
            ProbeResult late;
            late.reason = ProbeResult::tr("ffprobe took too long");
            end(process, entry, late);
        });
        connect(process, &QProcess::finished, this, [this, process, entry](int exit_code, QProcess::ExitStatus status) {
            end(process, entry,
                ProbeResult::from_ffprobe(entry.path, status == QProcess::CrashExit, exit_code,
                                          process->readAllStandardOutput(), process->readAllStandardError()));
        });
        connect(process, &QProcess::errorOccurred, this, [this, process, entry](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            ProbeResult none;
            none.reason = process->errorString();
            end(process, entry, none);
        });
        limit->start(MediaProbe::time_limit_ms);
        process->start(ffprobe, ProbeResult::ffprobe_arguments(entry.path));
    }

    // The run of `process` is over: its result goes out and the next file starts.
    void end(QProcess *process, const Entry &entry, const ProbeResult &result)
    {
        if (!running.removeOne(process))
            return;
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->kill();
        } else {
            process->deleteLater();
        }
        deliver(entry.round, entry.path, result);
        start_more();
    }

    QList<Entry> pending;
    QList<QProcess *> running;
    int latest = 0;
};

MediaProbe::MediaProbe(QObject *parent) : QObject(parent), runner(new ProbeRunner)
{
    qRegisterMetaType<ProbeResult>();
    runner->moveToThread(&thread);
    // Results cross to this object's thread as queued calls, and are dropped there when
    // a cancel came after the call they answer.
    runner->deliver = [this](int from, const QString &path, const ProbeResult &result) {
        QMetaObject::invokeMethod(
            this,
            [this, from, path, result] {
                if (from == round.load())
                    emit probed(path, result);
            },
            Qt::QueuedConnection);
    };
    runner->idle = [this](int from) {
        QMetaObject::invokeMethod(
            this,
            [this, from] {
                if (from == round.load())
                    emit all_probed();
            },
            Qt::QueuedConnection);
    };
    connect(&thread, &QThread::finished, runner, &QObject::deleteLater);
    thread.setObjectName(QStringLiteral("media probe"));
    thread.start();
}

MediaProbe::~MediaProbe()
{
    // The runner's children are stopped and removed on its own thread, as it ends.
    ProbeRunner *ending = runner;
    const int now = round.load();
    QMetaObject::invokeMethod(ending, [ending, now] { ending->cancel(now); }, Qt::QueuedConnection);
    thread.quit();
    thread.wait();
}

void MediaProbe::probe(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    ProbeRunner *target = runner;
    const int now = round.load();
    QMetaObject::invokeMethod(target, [target, now, paths] { target->add(now, paths); }, Qt::QueuedConnection);
}

void MediaProbe::cancel()
{
    ProbeRunner *target = runner;
    const int next = ++round;
    QMetaObject::invokeMethod(target, [target, next] { target->cancel(next); }, Qt::QueuedConnection);
}
