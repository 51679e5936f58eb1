// SPDX-License-Identifier: GPL-3.0-or-later
// Naming of output files: "<stem>_encoded.<format>" in the chosen directory or
// beside the input, in native separators.
#include "engine/encoding_job.h"

#include <QtTest>

using OptionalDir = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalDir)

class TestOutputPath : public QObject
{
    Q_OBJECT

private slots:
    void naming_data();
    void naming();
};

void TestOutputPath::naming_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<OptionalDir>("dir");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    const OptionalDir none;
    auto row = [](const char *name, const QString &input, const OptionalDir &dir, const char *format,
                  const QString &expected) {
        QTest::newRow(name) << input << dir << QString::fromLatin1(format) << expected;
    };

    row("beside the input", "/media/clip.mp4", none, "mkv", "/media/clip_encoded.mkv");
    row("in the chosen directory", "/media/clip.mp4", QString("/out"), "mkv", "/out/clip_encoded.mkv");
    row("only the last extension goes", "/media/archive.tar.gz", none, "mp3", "/media/archive.tar_encoded.mp3");
    row("hidden file is its own stem", "/media/.hidden", none, "mp3", "/media/.hidden_encoded.mp3");
    row("no extension", "/media/noext", none, "mp3", "/media/noext_encoded.mp3");
    row("trailing dot", "/media/noext.", none, "mp3", "/media/noext_encoded.mp3");
    row("same format as the input is never the input", "/media/song.mp3", none, "mp3",
        "/media/song_encoded.mp3");
    row("only dots before the last dot", "/media/..x", none, "mp3", "/media/..x_encoded.mp3");
    row("a dot in a directory is no extension", "/media/v1.2/clip", none, "ogg", "/media/v1.2/clip_encoded.ogg");
    row("empty directory means beside the input", "/media/clip.mp4", QString(""), "3gp", "/media/clip_encoded.3gp");
    row("directory with a trailing separator", "/media/clip.mp4", QString("/out/"), "mkv", "/out/clip_encoded.mkv");
    row("directory with doubled trailing separators", "/media/clip.mp4", QString("/out//"), "mkv",
        "/out/clip_encoded.mkv");
    row("root directory", "/media/clip.mp4", QString("/"), "mkv", "/clip_encoded.mkv");
    row("input in the root directory", "/clip.mp4", none, "mkv", "/clip_encoded.mkv");
    row("relative input without a directory", "clip.mp4", none, "mkv", "clip_encoded.mkv");
    row("relative input in a directory", "sub dir/clip.mp4", none, "mkv", "sub dir/clip_encoded.mkv");
    row("relative input into a chosen directory", "clip.mp4", QString("/out"), "wav", "/out/clip_encoded.wav");
    row("spaces and non-ASCII kept", "/media/Sommer Ferien/Åsa på ön 🎬.webm", QString("/home/jo/Mina filer"),
        "mp4", "/home/jo/Mina filer/Åsa på ön 🎬_encoded.mp4");
#if defined(Q_OS_WIN)
    row("windows path beside the input", "C:/media/clip.mp4", none, "mkv", "C:\\media\\clip_encoded.mkv");
    row("windows native input", "C:\\media\\clip.mp4", none, "mkv", "C:\\media\\clip_encoded.mkv");
    row("windows drive root", "C:/media/clip.mp4", QString("D:/"), "mkv", "D:\\clip_encoded.mkv");
    row("windows native directory", "C:/media/clip.mp4", QString("D:\\out\\"), "mkv", "D:\\out\\clip_encoded.mkv");
#endif
}

void TestOutputPath::naming()
{
    QFETCH(QString, input);
    QFETCH(OptionalDir, dir);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(output_path_for(input, dir, format), expected);
}

QTEST_GUILESS_MAIN(TestOutputPath)
#include "test_output_path.moc"
