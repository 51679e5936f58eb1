// SPDX-License-Identifier: GPL-3.0-or-later
// Naming of output files: "<stem>_encoded.<format>" in the chosen directory or
// beside the input, in native separators; and of the unfinished file written first,
// and the order in which it is put on disk and moved over the output's name.
#include "engine/job/encoding_job.h"
#include "engine/files/name_limit.h"
#include "engine/files/output_files.h"

#include <QtTest>

using OptionalDir = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalDir)

class TestOutputPath : public QObject
{
    Q_OBJECT

private slots:
    void naming_data();
    void naming();
    void unfinished_name_data();
    void unfinished_name();
    void move_puts_the_data_on_disk_before_the_name();
    void unfinished_name_within_the_limit_data();
    void unfinished_name_within_the_limit();
    void shortened_unfinished_names_stay_apart();
    void name_limit_of_a_real_folder();
    void output_name_too_long_data();
    void output_name_too_long();
};

namespace {

// The steps replace_file() has taken, as "file_on_disk <path>", "move <path>", ...
QStringList steps;

void record_step(FileStep step, const QString &path)
{
    static const char *const names[] = {"file_on_disk", "move", "folder_on_disk"};
    steps << QString::fromLatin1(names[int(step)]) + QLatin1Char(' ') + path;
}

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Whether no letter outside the basic plane is cut in half.
bool whole_letters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
            return false;
        if (text.at(i).isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return false;
    }
    return true;
}

} // namespace

void TestOutputPath::move_puts_the_data_on_disk_before_the_name()
{
    // After a power cut the output's name must hold a whole file: the unfinished
    // file's data reaches the disk before the rename, the folder's new entry after it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath("film_encoded.mkv");
    const QString unfinished = unfinished_path(output);
    QVERIFY(write_file(output, "older"));
    QVERIFY(write_file(unfinished, "complete result"));
    steps.clear();
    watch_file_steps(record_step);
    const QString reason = replace_file(unfinished, output);
    watch_file_steps(nullptr);
    QCOMPARE(reason, QString());
    QStringList expected{"file_on_disk " + unfinished, "move " + output};
#if !defined(Q_OS_WIN)
    expected << "folder_on_disk " + dir.path();
#endif
    QCOMPARE(steps, expected);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("complete result"));
    QVERIFY(!QFile::exists(unfinished));
}

void TestOutputPath::unfinished_name_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("unfinished");
    // Beside the output, its extension last so that FFmpeg picks the same format.
    QTest::newRow("an output") << "/out/film_encoded.mkv" << "/out/film_encoded.tarnwhistle-part.mkv";
    QTest::newRow("dots in the name") << "/m.v/archive.tar_encoded.mp3" << "/m.v/archive.tar_encoded.tarnwhistle-part.mp3";
    QTest::newRow("no extension") << "/out.d/noext" << "/out.d/noext.tarnwhistle-part";
    QTest::newRow("a relative path") << "out/a_encoded.wav" << "out/a_encoded.tarnwhistle-part.wav";
    QTest::newRow("spaces and non-ASCII") << "/my out/Ünïcode clip_encoded.m4a"
                                         << "/my out/Ünïcode clip_encoded.tarnwhistle-part.m4a";
#if defined(Q_OS_WIN)
    QTest::newRow("Windows separators") << "C:\\out.d\\a_encoded.mp3" << "C:\\out.d\\a_encoded.tarnwhistle-part.mp3";
#endif
}

void TestOutputPath::unfinished_name()
{
    QFETCH(QString, output);
    QFETCH(QString, unfinished);
    QCOMPARE(unfinished_path(output), unfinished);
    QVERIFY(is_unfinished_name(unfinished));
    QVERIFY(!is_unfinished_name(output));
}

void TestOutputPath::unfinished_name_within_the_limit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");

    const QString japanese = QString(77, QChar(0x3042));
    QTest::newRow("234 ASCII letters") << QString(222, 'a') + "_encoded.mp3" << 255;
    QTest::newRow("77 Japanese letters") << japanese + "_encoded.mkv" << 255;
    QTest::newRow("one unit short of the limit with the marker")
        << QString(255 - 17 - 4, 'b') + ".mp4" << 255;
    QTest::newRow("one unit over the limit with the marker") << QString(255 - 17 - 3, 'b') + ".mp4" << 255;
    QTest::newRow("letters outside the basic plane are cut whole")
        << QStringLiteral("\U0001F3AC").repeated(70) + "_encoded.webm" << 255;
    QTest::newRow("no extension") << QString(250, 'c') << 255;
    QTest::newRow("a smaller limit") << QStringLiteral("Sommerferien auf Sylt ").repeated(6) + "_encoded.m4a" << 143;
    QTest::newRow("an output at the limit itself") << QString(251, 'd') + ".mp3" << 255;
}

void TestOutputPath::unfinished_name_within_the_limit()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    const QString output = "/out dir/" + name;
    const QString unfinished = unfinished_path(output, limit);
    const QString unfinished_name = unfinished.mid(9);
    // In the output's folder, never longer than the file system takes, still told apart
    // by its name (by a later run too) and with the output's extension last.
    QVERIFY(unfinished.startsWith("/out dir/"));
    QVERIFY(!unfinished_name.contains('/'));
    QVERIFY2(name_length(unfinished_name) <= limit, qPrintable(unfinished_name));
    QVERIFY(is_unfinished_name(unfinished));
    const QString extension = name.contains('.') ? name.mid(name.lastIndexOf('.')) : QString();
    QVERIFY(unfinished.endsWith(".tarnwhistle-part" + extension));
    // The same every time, and as much of the output's name as fits, in whole letters.
    QCOMPARE(unfinished_path(output, limit), unfinished);
    QVERIFY2(whole_letters(unfinished_name), qPrintable(unfinished_name));
    if (name_length(name) + 17 <= limit) {
        QCOMPARE(unfinished, unfinished_path(output, 1 << 20));
    } else {
        const QString kept = unfinished_name.left(unfinished_name.indexOf("~"));
        QVERIFY2(name.startsWith(kept), qPrintable(unfinished_name));
        QVERIFY(kept.size() >= 50);
        // Nothing cut that would have fitted (a letter takes at most four bytes).
        QVERIFY2(name_length(unfinished_name) >= limit - 3, qPrintable(unfinished_name));
    }
}

void TestOutputPath::shortened_unfinished_names_stay_apart()
{
    // Two long outputs of one folder that differ only near their end (takes of one
    // recording) keep unfinished names of their own.
    const QString front = "/out/" + QString(240, 'x');
    const QString first = unfinished_path(front + " take 1_encoded.mp3");
    const QString second = unfinished_path(front + " take 2_encoded.mp3");
    QVERIFY(first != second);
    QVERIFY(is_unfinished_name(first) && is_unfinished_name(second));
}

void TestOutputPath::name_limit_of_a_real_folder()
{
    // The limit asked of the system is the one its file system keeps: a name of that
    // length can be made there, one unit longer cannot; a folder not made yet has the
    // limit of the folder it would be made in.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int limit = name_limit(dir.path());
    QVERIFY(limit >= 8);
    QCOMPARE(name_limit(dir.filePath("not made/yet")), limit);
    QVERIFY(write_file(dir.filePath(QString(limit, 'n')), "fits"));
    QVERIFY(!write_file(dir.filePath(QString(limit + 1, 'n')), "too long"));
    // So a shortened unfinished name of an output that fits can be written there.
    const QString output = dir.filePath(QString(limit - 4, 'o') + ".mp3");
    QVERIFY(write_file(unfinished_path(output, limit), "unfinished"));
    QVERIFY(!name_too_long(output, limit));
}

void TestOutputPath::output_name_too_long_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("limit");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("short") << "/out/a_encoded.mp3" << 255 << qsizetype(0);
    QTest::newRow("at the limit") << "/out/" + QString(251, 'a') + ".mp3" << 255 << qsizetype(0);
    QTest::newRow("one over") << "/out/" + QString(252, 'a') + ".mp3" << 255 << qsizetype(256);
    QTest::newRow("the folder does not count") << "/" + QString(300, 'f') + "/a.mp3" << 255 << qsizetype(0);
    QTest::newRow("Japanese letters") << "/out/" + QString(84, QChar(0x3042)) + "_encoded.mp3" << 255
                                      << (name_unit() == NameUnit::bytes ? qsizetype(84 * 3 + 12) : qsizetype(0));
}

void TestOutputPath::output_name_too_long()
{
    QFETCH(QString, output);
    QFETCH(int, limit);
    QFETCH(qsizetype, length);
    const std::optional<NameTooLong> found = name_too_long(output, limit);
    QCOMPARE(found.has_value(), length > 0);
    if (found) {
        QCOMPARE(found->length, length);
        QCOMPARE(found->limit, limit);
    }
}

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

#if !defined(Q_OS_WIN)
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
#else
    // The same cases in Windows paths, as the file dialog gives them (forward slashes)
    // and as a user types them (backslashes): the output is always in backslashes.
    row("beside the input", "C:/media/clip.mp4", none, "mkv", "C:\\media\\clip_encoded.mkv");
    row("native input", "C:\\media\\clip.mp4", none, "mkv", "C:\\media\\clip_encoded.mkv");
    row("in the chosen directory", "C:/media/clip.mp4", QString("D:/out"), "mkv", "D:\\out\\clip_encoded.mkv");
    row("only the last extension goes", "C:/media/archive.tar.gz", none, "mp3", "C:\\media\\archive.tar_encoded.mp3");
    row("hidden file is its own stem", "C:/media/.hidden", none, "mp3", "C:\\media\\.hidden_encoded.mp3");
    row("no extension", "C:/media/noext", none, "mp3", "C:\\media\\noext_encoded.mp3");
    row("a dot in a directory is no extension", "C:\\media\\v1.2\\clip", none, "ogg",
        "C:\\media\\v1.2\\clip_encoded.ogg");
    row("empty directory means beside the input", "C:/media/clip.mp4", QString(""), "3gp",
        "C:\\media\\clip_encoded.3gp");
    row("native directory with a trailing separator", "C:/media/clip.mp4", QString("D:\\out\\"), "mkv",
        "D:\\out\\clip_encoded.mkv");
    row("drive root directory", "C:/media/clip.mp4", QString("D:/"), "mkv", "D:\\clip_encoded.mkv");
    row("input in a drive root", "C:/clip.mp4", none, "mkv", "C:\\clip_encoded.mkv");
    row("network share", "//server/share/clips/clip.mp4", none, "mkv",
        "\\\\server\\share\\clips\\clip_encoded.mkv");
    row("into a network share", "C:/media/clip.mp4", QString("\\\\server\\share\\out"), "mkv",
        "\\\\server\\share\\out\\clip_encoded.mkv");
    row("relative input without a directory", "clip.mp4", none, "mkv", "clip_encoded.mkv");
    row("relative input in a directory", "sub dir\\clip.mp4", none, "mkv", "sub dir\\clip_encoded.mkv");
    row("spaces and non-ASCII kept", "C:/Users/Jo/Sommer Ferien/Åsa på ön 🎬.webm", QString("C:/Users/Jo/Mina filer"),
        "mp4", "C:\\Users\\Jo\\Mina filer\\Åsa på ön 🎬_encoded.mp4");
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
