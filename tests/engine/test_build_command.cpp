// SPDX-License-Identifier: GPL-3.0-or-later
// The FFmpeg argument list built for a job: every container rule, the PCM choice
// for wav/aiff, the copy that becomes a re-encode, and unset optional fields.
#include "engine/job/encoding_job.h"
#include "job_builder.h"

#include <QtTest>

namespace {

// "ffmpeg -i IN -y ... OUT" split at spaces, with the tokens IN and OUT replaced by
// the job's two paths as single elements (the paths themselves may hold spaces).
QStringList expected_list(const QString &words, const EncodingJob &job)
{
    // Splitting comes before the paths go in, so an input such as "/media/a b.mp4" stays one
    // element. Doubled spaces, easily made where two string literals are joined, give no empty
    // elements because empty parts are skipped.
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The non-const reference lets the loop overwrite the list in place. Only an element that is
    // exactly IN or OUT is replaced, and a path just put in is not looked at again.
    for (QString &word : list) {
        if (word == QLatin1String("IN"))
            word = job.input_file;
        else if (word == QLatin1String("OUT"))
            word = job.output_file;
    }
    return list;
}

// Adds one table row. The name labels the row in the test output, and the words are the expected
// command in the IN/OUT notation that expected_list() resolves later, once the job's paths are at
// hand.
void row(const char *name, const Job &job, const char *words)
{
    // The values must be streamed in the order of the columns, job then words, and with their
    // exact types. QtTest checks the type of each value against its column, so the builder is
    // converted to EncodingJob explicitly.
    QTest::newRow(name) << EncodingJob(job) << QString::fromUtf8(words);
}

} // namespace

// One test function driven by a table: command_data() fills the rows, then QtTest runs command()
// once for each of them. A new rule for the command line therefore needs only a new row here.
class TestBuildCommand : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this slot with command() by the _data suffix, so the two have to be renamed
    // together.
    void command_data();
    void command();
};

void TestBuildCommand::command_data()
{
    // The column names are what QFETCH looks up in command(), by text and at run time. A mismatch
    // in name or type compiles and fails only when the test runs.
    QTest::addColumn<EncodingJob>("job");
    QTest::addColumn<QString>("words");

    // The reference cases.
    row("start-up state: mp3, audio mp3, audio-only", Job("mp3").audio("mp3").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp3 -b:a 192k -ar 44100 OUT");
    // Fixes the order of the video options: encoder, bitrate, size, frame rate, and only then the
    // audio options. The lists are compared element by element, so a changed order fails even
    // where FFmpeg would accept it.
    row("mp4 1280x720 at 30", Job("mp4").size(1280, 720).fps("30"),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -s 1280x720 -r 30 -c:a aac -b:a 192k -ar 44100 OUT");
    // The builder is given no audio encoder here; the other rows show that this means aac, which
    // webm turns into libvorbis.
    row("webm vp9 with aac", Job("webm").video("libvpx-vp9"),
        "ffmpeg -i IN -y -c:v libvpx-vp9 -b:v 2000k -deadline realtime -cpu-used 5 -row-mt 1 "
        "-c:a libvorbis -b:a 192k -ar 44100 OUT");
    // The frame rate forces a re-encode, so copy becomes libx264. The bitrate and the pixel format
    // stay out, as for a copy, yet the preset appears because libx264 is what gets written.
    row("mov copy at 25", Job("mov").video("copy").fps("25"),
        "ffmpeg -i IN -y -c:v libx264 -r 25 -c:a aac -b:a 192k -ar 44100 -preset faster OUT");
    row("mov libx264", Job("mov"),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 -pix_fmt yuv420p -preset faster OUT");
    // The depth decides, not the chosen encoder: pcm_s16le with depth 24 in aiff is written as
    // pcm_s24be. No audio bitrate follows.
    row("aiff pcm_s16le depth 24 audio-only", Job("aiff").audio("pcm_s16le").depth("24").audio_only(),
        "ffmpeg -i IN -y -vn -c:a pcm_s24be -ar 44100 OUT");
    // The depth replaces aac with PCM, but -b:a 192k stays in the list. Compare the pcm_s16le
    // jobs, where no bitrate is written.
    row("wav aac depth 16 audio-only", Job("wav").audio("aac").depth("16").audio_only(),
        "ffmpeg -i IN -y -vn -c:a pcm_s16le -b:a 192k -ar 44100 OUT");
    row("mpeg libx264 aac", Job("mpeg"),
        "ffmpeg -i IN -y -c:v mpeg2video -b:v 2000k -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    // The libx264 that replaces a copy is not changed further to mpeg2video, unlike a libx264
    // chosen by the user in the same container.
    row("mpg copy 1280x720", Job("mpg").video("copy").size(1280, 720),
        "ffmpeg -i IN -y -c:v libx264 -s 1280x720 -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("avi mpeg4 libopus", Job("avi").video("mpeg4").audio("libopus"),
        "ffmpeg -i IN -y -c:v mpeg4 -b:v 2000k -c:a mp3 -b:a 192k -ar 44100 OUT");
    row("mp4 libvorbis", Job("mp4").audio("libvorbis"),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 OUT");
    row("mkv copy", Job("mkv").video("copy"),
        "ffmpeg -i IN -y -c:v copy -c:a aac -b:a 192k -ar 44100 OUT");
    // One dimension is enough to end the copy, but -s needs both. The result is libx264 with
    // neither a size nor a bitrate.
    row("mkv copy, width without height", Job("mkv").video("copy").width(1280),
        "ffmpeg -i IN -y -c:v libx264 -c:a aac -b:a 192k -ar 44100 OUT");
    row("mp4 audio-only", Job("mp4").audio_only(),
        "ffmpeg -i IN -y -vn -c:a aac -b:a 192k -ar 44100 OUT");
    row("flac flac depth 24 audio-only", Job("flac").audio("flac").depth("24").audio_only(),
        "ffmpeg -i IN -y -vn -c:a flac -ar 44100 OUT");

    // Video options: unset fields (absent, empty text, zero) write nothing.
    row("no video encoder, not audio-only: no video option, not even -vn", Job("mkv").video(std::nullopt),
        "ffmpeg -i IN -y -c:a aac -b:a 192k -ar 44100 OUT");
    // Size and frame rate depend on an encoder being set: 640x360 and 25 are both given here and
    // neither is written.
    row("empty video encoder is unset", Job("mkv").video(QString()).size(640, 360).fps("25"),
        "ffmpeg -i IN -y -c:a aac -b:a 192k -ar 44100 OUT");
    // Here only the flag is set and the video encoder keeps its value, so the row shows that the
    // flag alone is enough to write -vn and suppress the rest.
    row("audio-only ignores every video field", Job("mkv").audio_only_flag(true).size(640, 360).fps("25"),
        "ffmpeg -i IN -y -vn -c:a aac -b:a 192k -ar 44100 OUT");
    row("absent video bitrate", Job("mkv").video_bitrate(std::nullopt),
        "ffmpeg -i IN -y -c:v libx264 -c:a aac -b:a 192k -ar 44100 OUT");
    row("empty video bitrate", Job("mkv").video_bitrate(QString()),
        "ffmpeg -i IN -y -c:v libx264 -c:a aac -b:a 192k -ar 44100 OUT");
    row("empty frame rate", Job("mkv").fps(QString()),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 OUT");
    row("width alone resizes nothing", Job("mkv").width(1280),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 OUT");
    row("height alone resizes nothing", Job("mkv").height(720),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 OUT");
    row("zero height is unset", Job("mkv").size(1280, 0),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 OUT");
    // The rate is passed on as text. Going through a number could change how 29.97 is written.
    row("frame rate text as chosen", Job("mkv").size(1920, 1080).fps("29.97"),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -s 1920x1080 -r 29.97 -c:a aac -b:a 192k -ar 44100 OUT");
    row("vp9 speed options follow size and frame rate, in any container",
        Job("mkv").video("libvpx-vp9").size(640, 360).fps("23.976"),
        "ffmpeg -i IN -y -c:v libvpx-vp9 -b:v 2000k -s 640x360 -r 23.976 -deadline realtime -cpu-used 5 -row-mt 1 "
        "-c:a aac -b:a 192k -ar 44100 OUT");

    // A copy that has to resize or re-time becomes libx264, without a bitrate.
    row("copy keeps copy without size or rate, and gets no bitrate", Job("mp4").video("copy"),
        "ffmpeg -i IN -y -c:v copy -c:a aac -b:a 192k -ar 44100 OUT");
    // Zero and empty text count as unset for the copy decision too; otherwise this job would be
    // re-encoded for nothing.
    row("copy with zero size and empty rate stays copy", Job("mkv").video("copy").size(0, 0).fps(QString()),
        "ffmpeg -i IN -y -c:v copy -c:a aac -b:a 192k -ar 44100 OUT");
    row("copy with height alone becomes libx264", Job("mkv").video("copy").height(720),
        "ffmpeg -i IN -y -c:v libx264 -c:a aac -b:a 192k -ar 44100 OUT");
    row("copy with frame rate becomes libx264", Job("mkv").video("copy").fps("25"),
        "ffmpeg -i IN -y -c:v libx264 -r 25 -c:a aac -b:a 192k -ar 44100 OUT");
    row("copy with size and rate becomes libx264, no preset outside mov",
        Job("mp4").video("copy").size(1280, 720).fps("30"),
        "ffmpeg -i IN -y -c:v libx264 -s 1280x720 -r 30 -c:a aac -b:a 192k -ar 44100 OUT");
    // The speed options belong to the vp9 encoder and not to webm, so they are absent here. The
    // chosen libopus is one webm accepts and stays.
    row("copy turned libx264 in webm gets no vp9 options", Job("webm").video("copy").fps("25").audio("libopus"),
        "ffmpeg -i IN -y -c:v libx264 -r 25 -c:a libopus -b:a 192k -ar 44100 OUT");

    // mov: yuv420p for any re-encode, "-preset faster" for libx264 only.
    row("mov copy: neither pixel format nor preset", Job("mov").video("copy"),
        "ffmpeg -i IN -y -c:v copy -c:a aac -b:a 192k -ar 44100 OUT");
    row("mov copy resized: preset, no pixel format", Job("mov").video("copy").size(640, 360),
        "ffmpeg -i IN -y -c:v libx264 -s 640x360 -c:a aac -b:a 192k -ar 44100 -preset faster OUT");
    row("mov copy with width alone: preset", Job("mov").video("copy").width(640),
        "ffmpeg -i IN -y -c:v libx264 -c:a aac -b:a 192k -ar 44100 -preset faster OUT");
    row("mov libx265: pixel format, no preset", Job("mov").video("libx265"),
        "ffmpeg -i IN -y -c:v libx265 -b:v 2000k -c:a aac -b:a 192k -ar 44100 -pix_fmt yuv420p OUT");
    // The encoder name has to match as a whole. A test for names starting with libx264 would add
    // the preset here.
    row("mov libx264rgb is not libx264", Job("mov").video("libx264rgb"),
        "ffmpeg -i IN -y -c:v libx264rgb -b:v 2000k -c:a aac -b:a 192k -ar 44100 -pix_fmt yuv420p OUT");
    row("mov vp9", Job("mov").video("libvpx-vp9"),
        "ffmpeg -i IN -y -c:v libvpx-vp9 -b:v 2000k -deadline realtime -cpu-used 5 -row-mt 1 "
        "-c:a aac -b:a 192k -ar 44100 -pix_fmt yuv420p OUT");
    row("mov audio-only", Job("mov").audio_only(),
        "ffmpeg -i IN -y -vn -c:a aac -b:a 192k -ar 44100 OUT");
    // The two mov options look at different things. The pixel format follows the encoder set in
    // the job, still libx264 here, while the preset needs libx264 in the written list, where -vn
    // has taken its place.
    row("mov audio-only with an encoder left set: pixel format, no preset", Job("mov").audio_only_flag(true),
        "ffmpeg -i IN -y -vn -c:a aac -b:a 192k -ar 44100 -pix_fmt yuv420p OUT");
    row("mov without video encoder", Job("mov").video(std::nullopt),
        "ffmpeg -i IN -y -c:a aac -b:a 192k -ar 44100 OUT");
    // The input path is itself "-c:v", so the list starts ffmpeg -i -c:v -y -c:v libx264. A search
    // that stopped at the first match would find -y after it and leave out the preset.
    row("mov preset search passes a -c:v that is not the encoder", Job("mov").input("-c:v"),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a aac -b:a 192k -ar 44100 -pix_fmt yuv420p -preset faster OUT");

    // mpeg/mpg: the MPEG container option and MPEG-2 video for re-encodes.
    row("mpeg copy stays copy", Job("mpeg").video("copy"),
        "ffmpeg -i IN -y -c:v copy -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpeg copy at 25 stays libx264", Job("mpeg").video("copy").fps("25"),
        "ffmpeg -i IN -y -c:v libx264 -r 25 -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpg mpeg1video kept", Job("mpg").video("mpeg1video"),
        "ffmpeg -i IN -y -c:v mpeg1video -b:v 2000k -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpeg mpeg2video kept", Job("mpeg").video("mpeg2video"),
        "ffmpeg -i IN -y -c:v mpeg2video -b:v 2000k -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpg libx265 resized keeps its other video options", Job("mpg").video("libx265").size(352, 288).fps("25"),
        "ffmpeg -i IN -y -c:v mpeg2video -b:v 2000k -s 352x288 -r 25 -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    // Only the encoder name changes to mpeg2video; the options that came with the chosen vp9
    // encoder remain after the bitrate.
    row("mpeg vp9 keeps the vp9 options", Job("mpeg").video("libvpx-vp9"),
        "ffmpeg -i IN -y -c:v mpeg2video -b:v 2000k -deadline realtime -cpu-used 5 -row-mt 1 "
        "-c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpeg audio-only", Job("mpeg").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpg without video encoder", Job("mpg").video(std::nullopt).audio("mp3"),
        "ffmpeg -i IN -y -c:a mp3 -b:a 192k -ar 44100 -f mpeg OUT");

    // Container corrections of the audio encoder, with their exceptions.
    row("webm keeps libopus", Job("webm").audio("libopus").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libopus -b:a 192k -ar 44100 OUT");
    row("webm keeps libvorbis", Job("webm").audio("libvorbis").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libvorbis -b:a 192k -ar 44100 OUT");
    row("webm mp3 becomes libvorbis", Job("webm").audio("mp3").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libvorbis -b:a 192k -ar 44100 OUT");
    // Flac takes no bitrate but libvorbis does, so the decision has to be made after the
    // container's correction.
    row("webm flac becomes libvorbis and gains a bitrate", Job("webm").audio("flac").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libvorbis -b:a 192k -ar 44100 OUT");
    row("webm pcm becomes libvorbis", Job("webm").audio("pcm_f32le").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libvorbis -b:a 192k -ar 44100 OUT");
    row("mpeg keeps mp3", Job("mpeg").audio("mp3").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp3 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpeg keeps mp2", Job("mpeg").audio("mp2").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpg libopus becomes mp2", Job("mpg").audio("libopus").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpg libvorbis becomes mp2", Job("mpg").audio("libvorbis").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mpeg pcm becomes mp2 and gains a bitrate", Job("mpeg").audio("pcm_s24le").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp2 -b:a 192k -ar 44100 -f mpeg OUT");
    row("mp4 keeps libopus", Job("mp4").audio("libopus").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libopus -b:a 192k -ar 44100 OUT");
    row("mp4 keeps flac", Job("mp4").audio("flac").audio_only(),
        "ffmpeg -i IN -y -vn -c:a flac -ar 44100 OUT");
    row("mp4 keeps mp3", Job("mp4").audio("mp3").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp3 -b:a 192k -ar 44100 OUT");
    row("avi keeps libvorbis", Job("avi").audio("libvorbis").audio_only(),
        "ffmpeg -i IN -y -vn -c:a libvorbis -b:a 192k -ar 44100 OUT");
    row("avi keeps pcm", Job("avi").audio("pcm_s16le").audio_only(),
        "ffmpeg -i IN -y -vn -c:a pcm_s16le -ar 44100 OUT");
    row("avi libopus becomes mp3", Job("avi").audio("libopus").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp3 -b:a 192k -ar 44100 OUT");

    // Formats without a correction pass the chosen encoder through; the bit depth
    // means nothing outside wav and aiff.
    for (const char *format : {"mkv", "flv", "wmv", "m4v", "3gp", "ogg", "aac", "m4a", "flac", "mp3", "mov"}) {
        // Eleven formats with three encoders each give 33 rows. Depth 32f would select pcm_f32le
        // in wav, so an unchanged pcm_s24le proves that the depth is ignored.
        for (const char *codec : {"libvorbis", "libopus", "pcm_s24le"}) {
            const bool compressed = qstrcmp(codec, "pcm_s24le") != 0;
            const QByteArray name = QByteArray(format) + " passes " + codec + " through";
            const QByteArray words = QByteArray("ffmpeg -i IN -y -vn -c:a ") + codec
                                     + (compressed ? " -b:a 192k" : "") + " -ar 44100 OUT";
            // The name and the words live only for this pass of the loop. That is enough, since
            // QtTest copies the row name and row() turns the words into a QString.
            row(name.constData(), Job(format).audio(codec).depth("32f").audio_only(), words.constData());
        }
    }

    // The audio bitrate follows the chosen or the resulting encoder.
    row("mkv mp2 takes a bitrate", Job("mkv").audio("mp2").audio_only().audio_bitrate("320k"),
        "ffmpeg -i IN -y -vn -c:a mp2 -b:a 320k -ar 44100 OUT");
    row("mkv flac takes none", Job("mkv").audio("flac").audio_only(),
        "ffmpeg -i IN -y -vn -c:a flac -ar 44100 OUT");
    row("mkv pcm_f32le takes none", Job("mkv").audio("pcm_f32le").audio_only(),
        "ffmpeg -i IN -y -vn -c:a pcm_f32le -ar 44100 OUT");
    row("sample rate always written", Job("flac").audio("flac").audio_only().sample_rate("96000"),
        "ffmpeg -i IN -y -vn -c:a flac -ar 96000 OUT");

    // wav and aiff: the PCM encoder by bit depth, little- and big-endian.
    const struct { const char *depth, *wav, *aiff; } pcm[] = {
        {"8", "pcm_u8", "pcm_u8"},
        {"16", "pcm_s16le", "pcm_s16be"},
        {"24", "pcm_s24le", "pcm_s24be"},
        {"32", "pcm_s32le", "pcm_s32be"},
        {"32f", "pcm_f32le", "pcm_f32be"},
    };
    // Five depths in two formats give ten rows. Depth 8 has the same encoder in both, as single
    // bytes have no byte order.
    for (const auto &p : pcm) {
        for (const char *format : {"wav", "aiff"}) {
            const char *encoder = qstrcmp(format, "wav") == 0 ? p.wav : p.aiff;
            const QByteArray name = QByteArray(format) + " depth " + p.depth;
            const QByteArray words = QByteArray("ffmpeg -i IN -y -vn -c:a ") + encoder + " -ar 48000 OUT";
            // The chosen encoder is pcm_s16le throughout, so any other encoder in the result comes
            // from the depth and the format alone.
            row(name.constData(), Job(format).audio("pcm_s16le").depth(p.depth).sample_rate("48000").audio_only(),
                words.constData());
        }
    }
    row("wav unknown depth keeps the chosen encoder", Job("wav").audio("pcm_s24le").depth("12").audio_only(),
        "ffmpeg -i IN -y -vn -c:a pcm_s24le -ar 44100 OUT");
    row("aiff empty depth keeps the chosen encoder", Job("aiff").audio("flac").depth(QString()).audio_only(),
        "ffmpeg -i IN -y -vn -c:a flac -ar 44100 OUT");
    // The depth 64 has no PCM encoder, so nothing is replaced and aac is treated as in any other
    // container.
    row("wav unknown depth with aac keeps aac and its bitrate", Job("wav").audio("aac").depth("64").audio_only(),
        "ffmpeg -i IN -y -vn -c:a aac -b:a 192k -ar 44100 OUT");
    row("aiff libopus writes PCM and still carries the bitrate", Job("aiff").audio("libopus").depth("32").audio_only(),
        "ffmpeg -i IN -y -vn -c:a pcm_s32be -b:a 192k -ar 44100 OUT");
    row("wav with video keeps the video options", Job("wav").audio("pcm_s16le").depth("24"),
        "ffmpeg -i IN -y -c:v libx264 -b:v 2000k -c:a pcm_s24le -ar 44100 OUT");

    // Paths are single elements, never quoted or escaped.
    row("paths with spaces, quotes, shell characters and non-ASCII",
        Job("mkv", QStringLiteral("/media/Sommer Ferien/it's \"the\" $(clip) & ü 🎬.mp4"),
            QStringLiteral("C:\\Users\\Jo Doe\\out dir\\clip `x`_encoded.mkv"))
            .video("copy"),
        "ffmpeg -i IN -y -c:v copy -c:a aac -b:a 192k -ar 44100 OUT");
    // With these paths the list begins ffmpeg -i -y -y -vn and ends in -vn. Both must stay in
    // place as paths, neither dropped as a repeated option nor altered.
    row("path that looks like an option", Job("mp3", QStringLiteral("-y"), QStringLiteral("-vn")).audio("mp3").audio_only(),
        "ffmpeg -i IN -y -vn -c:a mp3 -b:a 192k -ar 44100 OUT");
}

void TestBuildCommand::command()
{
    QFETCH(EncodingJob, job);
    QFETCH(QString, words);
    // The same job supplies the paths for both sides, so the rows never need to spell them out.
    // QCOMPARE on string lists reports the first index that differs, or the two sizes.
    QCOMPARE(build_command(job), expected_list(words, job));
}

// Runs the test with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBuildCommand)
#include "test_build_command.moc"
