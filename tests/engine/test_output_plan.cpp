// SPDX-License-Identifier: GPL-3.0-or-later
// Where the outputs of files added from folders go when the folders' layout is kept,
// the names the folders get there, and the check of a whole batch's outputs before it
// starts, against the rules of the output's file system; the roots a drop of a real
// folder tree gives its files.
#include "engine/job/format_rules.h"
#include "engine/files/media_files.h"
#include "engine/files/output_check.h"
#include "engine/files/system_path.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using Rules = FileSystemRules;
// Lets Qt Test carry the rules in a QVariant, which addColumn and QFETCH of a FileSystemRules
// column in check_data() and check() need.
Q_DECLARE_METATYPE(FileSystemRules)

namespace {

// Common starting point of the jobs here. The input and output files are left for the caller or
// plan_outputs() to fill in, and the format supplies the extension of the planned outputs.
EncodingJob mp3_settings()
{
    EncodingJob settings;
    settings.format = QStringLiteral("mp3");
    settings.audio_codec = QStringLiteral("mp3");
    settings.audio_only = true;
    return settings;
}

// The tolerant end of the rules: letter case is told apart, Windows' reserved names and characters
// are allowed, and a name's length counts in UTF-8 bytes.
Rules linux_disk()
{
    return Rules::of_type("ext4");
}

// The strict end of the rules: letter case is ignored, names must suit Windows, and a name's
// length counts in UTF-16 units. Running like batches against this and linux_disk() shows which
// findings depend on the file system.
Rules usb_stick()
{
    return Rules::of_type("exfat");
}

// What the check says of each job: "index kind".
QStringList found(const QList<OutputProblem> &problems)
{
    // Indexed by the numeric value of the problem's kind, so the order here has to follow the
    // enumerators. A new kind needs its word at the same position, or the lookup below reads the
    // wrong entry or runs past the end.
    static const char *const kinds[] = {"inside_root", "name_refused", "name_too_long", "path_too_long",
                                        "same_output"};
    QStringList lines;
    // The number is the job's position in the batch, from 0, so "2 same_output" means the third
    // job. Jobs without a problem leave no line, and an empty list means the whole batch may run.
    for (const OutputProblem &problem : problems)
        lines << QStringLiteral("%1 %2").arg(problem.job).arg(QLatin1String(kinds[int(problem.kind)]));
    return lines;
}

// Makes the missing parent folders first, since QFile creates the file but not its folders. If
// they can't be made, the open fails and the caller's QVERIFY sees false.
bool write_file(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs them by name: a slot with a
// "_data" partner runs once for each row that partner adds, the others run once. Most rows are
// plain strings that need no such files on disk; the tests that ask a real file system work in a
// temporary folder.
class TestOutputPlan : public QObject
{
    Q_OBJECT

private slots:
    void root_names_data();
    void root_names();
    void root_names_do_not_follow_the_order_given();
    void mirrored_path_data();
    void mirrored_path();
    void file_system_rules_data();
    void file_system_rules();
    void file_system_rules_where_a_path_is();
    void check_data();
    void check();
    void check_names_the_reason();
    void plan_of_a_folder_tree();
    void paths_as_the_system_takes_them_data();
    void paths_as_the_system_takes_them();
};

// The names are listed in the order of the roots given, while numbers are handed out in path
// order, so the first name in a row may well carry a number.
void TestOutputPlan::root_names_data()
{
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("one folder") << QStringList{"/music/Album"} << QStringList{"Album"};
    QTest::newRow("a trailing slash") << QStringList{"/music/Album/"} << QStringList{"Album"};
    // "/backup/Album" sorts before "/music/Album", so the second root given keeps the plain name
    // and the first becomes "Album (2)".
    QTest::newRow("two folders of one name: the first in path order keeps it")
        << QStringList{"/music/Album", "/backup/Album"} << QStringList{"Album (2)", "Album"};
    QTest::newRow("three of one name") << QStringList{"/c/Album", "/a/Album", "/b/Album"}
                                       << QStringList{"Album (3)", "Album", "Album (2)"};
    // Names that differ in case alone count as equal, because the output folder may be on a file
    // system that would merge them. The numbered one still keeps its own spelling: "ALBUM (2)".
    QTest::newRow("letter case aside") << QStringList{"/a/album", "/b/ALBUM"} << QStringList{"album", "ALBUM (2)"};
    // "/b/Album" would be due "Album (2)", but that is what the third folder is really called, so
    // the number moves on to 3. The folders' own names have to be known before numbers are given
    // out.
    QTest::newRow("a made name never takes another folder's own")
        << QStringList{"/a/Album", "/b/Album", "/c/Album (2)"} << QStringList{"Album", "Album (3)", "Album (2)"};
    // The three spellings clean to one path and so share one name without a number. Each spelling
    // must still be found in the result, as root_names() looks it up just as it was given.
    QTest::newRow("the same folder twice is one") << QStringList{"/m/Album", "/m/./Album/", "/m/Album"}
                                                  << QStringList{"Album", "Album", "Album"};
    QTest::newRow("a folder and one inside it") << QStringList{"/m/Music", "/m/Music/Album"}
                                                << QStringList{"Music", "Album"};
    // The top of a drive has no folder name to take, so its letter stands in, without the colon
    // that a Windows name can't hold.
    QTest::newRow("the top of a drive") << QStringList{"E:/", "F:"} << QStringList{"E", "F"};
    QTest::newRow("a network share") << QStringList{"//server/films"} << QStringList{"films"};
    // Here there is neither a name nor a drive letter, so a fixed word keeps the name from being
    // empty.
    QTest::newRow("the top of the file system") << QStringList{"/"} << QStringList{"root"};
}

void TestOutputPlan::root_names()
{
    QFETCH(QStringList, roots);
    QFETCH(QStringList, names);
    // The result is keyed by the root as the caller wrote it, trailing slash included. A root
    // missing from it would read as an empty name and fail the comparison.
    const QHash<QString, QString> given = root_folder_names(roots);
    QStringList got;
    for (const QString &root : roots)
        got << given.value(root);
    QCOMPARE(got, names);
}

void TestOutputPlan::root_names_do_not_follow_the_order_given()
{
    // The same drop gives the same names at every run, however it was put together.
    const QStringList roots{"/music/Album", "/backup/Album", "/old/Album", "/music/Other"};
    // Compares the whole map, not just the set of names: in both orders "/backup/Album" must get
    // "Album", "/music/Album" "Album (2)" and "/old/Album" "Album (3)".
    QStringList reversed(roots.rbegin(), roots.rend());
    QCOMPARE(root_folder_names(roots), root_folder_names(reversed));
}

// The expected path is the output folder, the root's given name, the input's folders below the
// root, then the usual output name. For the first row, taking "/music/Album A" off the input
// leaves "CD1/01 Intro.wav", which goes under "/out/Album A".
void TestOutputPlan::mirrored_path_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("output");

    QTest::newRow("a disc of an album") << "/music/Album A/CD1/01 Intro.wav" << "/music/Album A" << "Album A"
                                        << "/out/Album A/CD1/01 Intro_encoded.mp3";
    QTest::newRow("the other disc") << "/music/Album A/CD2/01 Intro.wav" << "/music/Album A" << "Album A"
                                    << "/out/Album A/CD2/01 Intro_encoded.mp3";
    // The root's trailing slash must not shift where the rest of the path begins: "a.flac" lands
    // right under "/out/Album".
    QTest::newRow("right in the folder") << "/music/Album/a.flac" << "/music/Album/" << "Album"
                                         << "/out/Album/a_encoded.mp3";
    // The folder's name comes from the argument, not from the root's last part, so a number given
    // by root_folder_names() reaches the path.
    QTest::newRow("its distinct name") << "/backup/Album/x/a.flac" << "/backup/Album" << "Album (2)"
                                       << "/out/Album (2)/x/a_encoded.mp3";
    QTest::newRow("the output's name rule stays") << "/m/R/d/archive.tar.gz" << "/m/R" << "R"
                                                  << "/out/R/d/archive.tar_encoded.mp3";
    // With no path below the root to mirror, the file goes straight into the output folder and the
    // root's name is dropped.
    QTest::newRow("not below its root: flat") << "/elsewhere/a.wav" << "/m/R" << "R" << "/out/a_encoded.mp3";
    // "/m/Rx" begins with the text "/m/R" but is another folder, so the match has to end at a
    // separator.
    QTest::newRow("a folder that only starts like the root: flat") << "/m/Rx/a.wav" << "/m/R" << "R"
                                                                   << "/out/a_encoded.mp3";
    QTest::newRow("a camera card") << "E:/DCIM/100CANON/MVI_0001.MOV" << "E:/" << "E"
                                   << "/out/E/DCIM/100CANON/MVI_0001_encoded.mp3";
}

void TestOutputPlan::mirrored_path()
{
    QFETCH(QString, input);
    QFETCH(QString, root);
    QFETCH(QString, name);
    QFETCH(QString, output);
    // In the system's notation, as every output path.
    QCOMPARE(mirrored_output_path(input, root, name, QStringLiteral("/out"), QStringLiteral("mp3")),
             QDir::toNativeSeparators(output));
}

// The type is the name the mount table gives. The three flags vary on their own: HFS+ ignores case
// and counts UTF-16 units, yet takes names that Windows refuses.
void TestOutputPlan::file_system_rules_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("ignores_case");
    QTest::addColumn<bool>("windows_names");
    QTest::addColumn<bool>("name_in_utf16");

    QTest::newRow("ext4") << QByteArray("ext4") << false << false << false;
    QTest::newRow("btrfs") << QByteArray("btrfs") << false << false << false;
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << false << false << false;
    QTest::newRow("FAT") << QByteArray("vfat") << true << true << true;
    QTest::newRow("exFAT") << QByteArray("exfat") << true << true << true;
    QTest::newRow("NTFS, the kernel's") << QByteArray("ntfs3") << true << true << true;
    // This type name doesn't tell which file system is behind it, so it gets the stricter Windows
    // rules.
    QTest::newRow("NTFS-3G or exFAT through FUSE") << QByteArray("fuseblk") << true << true << true;
    QTest::newRow("a Windows share") << QByteArray("cifs") << true << true << true;
    QTest::newRow("HFS+") << QByteArray("hfsplus") << true << false << true;
    // An empty type falls back to the same rules as ext4, so no case clashes or Windows names are
    // reported there.
    QTest::newRow("unknown") << QByteArray() << false << false << false;
}

void TestOutputPlan::file_system_rules()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, ignores_case);
    QFETCH(bool, windows_names);
    QFETCH(bool, name_in_utf16);
    const Rules rules = Rules::of_type(type);
    QCOMPARE(rules.ignores_case, ignores_case);
    QCOMPARE(rules.windows_names, windows_names);
    QCOMPARE(rules.name_in_utf16, name_in_utf16);
    // The number is the same for the types listed; what differs is its unit, bytes or UTF-16
    // units, as name_in_utf16 says.
    QCOMPARE(rules.longest_name, 255);
}

void TestOutputPlan::file_system_rules_where_a_path_is()
{
    // Those of the file system that holds the nearest folder there, as the mount table
    // names it; on Windows always Windows' own.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // None of these folders exist, so the lookup has to climb to the temporary folder before it
    // can ask for a file system.
    const QString output = dir.filePath(QStringLiteral("not/there/yet/a_encoded.mp3"));
    const Rules rules = Rules::at(output);
#if defined(Q_OS_WIN)
    QVERIFY(rules.ignores_case && rules.windows_names && rules.name_in_utf16 && rules.path_in_utf16);
    // Far past the classic 260 characters, which fits the long form that system_path() gives such
    // paths.
    QVERIFY(rules.longest_path > 32000);
#else
    // The type of the temporary folder depends on the machine, so the expectation is worked out
    // from it and not written down.
    const Rules expected = Rules::of_type(QStorageInfo(dir.path()).fileSystemType());
    QCOMPARE(rules.ignores_case, expected.ignores_case);
    QCOMPARE(rules.windows_names, expected.windows_names);
    QCOMPARE(rules.name_in_utf16, expected.name_in_utf16);
    QCOMPARE(rules.longest_path, expected.longest_path);
#endif
}

// Each output pairs with the root at the same position, so both lists need the same length. An
// empty output folder stands for writing beside the inputs.
void TestOutputPlan::check_data()
{
    // The outputs of a batch (one per job), the root whose layout each keeps ("-" for
    // none), the output folder, the rules of the output's file system, and what the
    // check finds.
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("out_dir");
    QTest::addColumn<FileSystemRules>("rules");
    QTest::addColumn<QStringList>("problems");

    // With "_encoded.mp3" this makes 242 units, within 255, but the 17 of the unfinished file's
    // marker would bring it to 259. The row that uses it shows that this alone is no problem,
    // since the unfinished name gets shortened.
    const QString long_name = QString(230, QLatin1Char('n'));
    const QString long_cjk = QString(90, QChar(0x97f3));  // 270 bytes of UTF-8, 90 UTF-16 units

    QTest::newRow("nothing wrong") << QStringList{"/out/A/CD1/01_encoded.mp3", "/out/A/CD2/01_encoded.mp3"}
                                   << QStringList{"/m/A", "/m/A"} << "/out" << usb_stick() << QStringList{};
    QTest::newRow("two outputs to one name: the first keeps it")
        << QStringList{"/out/tone_encoded.mp3", "/out/b_encoded.mp3", "/out/tone_encoded.mp3"}
        << QStringList{"-", "-", "-"} << "/out" << linux_disk() << QStringList{"2 same_output"};
    // Paths are cleaned before they are compared: "x/.." drops out and both jobs name the same
    // file.
    QTest::newRow("one name written two ways") << QStringList{"/out/x/../tone_encoded.mp3", "/out/tone_encoded.mp3"}
                                               << QStringList{"-", "-"} << "/out" << linux_disk()
                                               << QStringList{"1 same_output"};
    QTest::newRow("letter case only, where case is told apart")
        << QStringList{"/out/Tone_encoded.mp3", "/out/tone_encoded.mp3"} << QStringList{"-", "-"} << "/out"
        << linux_disk() << QStringList{};
    QTest::newRow("letter case only, where it is not")
        << QStringList{"/out/Tone_encoded.mp3", "/out/tone_encoded.mp3"} << QStringList{"-", "-"} << "/out"
        << usb_stick() << QStringList{"1 same_output"};
    // The whole path is compared without regard to case, not just the file's name, so "Disc" and
    // "disc" are one folder here.
    QTest::newRow("folders in other letter case, where it is not")
        << QStringList{"/out/A/Disc/1_encoded.mp3", "/out/A/disc/1_encoded.mp3"} << QStringList{"/m/A", "/m/A"}
        << "/out" << usb_stick() << QStringList{"1 same_output"};
    // On this file system the three paths are one, yet no same_output appears: a job refused for
    // its name is out of the running and can't block a later one.
    QTest::newRow("a job that is not run claims no output")
        << QStringList{"/out/aux/1_encoded.mp3", "/out/AUX/1_encoded.mp3", "/out/aux/1_encoded.mp3"}
        << QStringList{"/m/A", "/m/A", "/m/A"} << "/out" << usb_stick()
        << QStringList{"0 name_refused", "1 name_refused", "2 name_refused"};
    QTest::newRow("a device name as a folder") << QStringList{"/out/A/con/1_encoded.mp3"} << QStringList{"/m/A"}
                                               << "/out" << usb_stick() << QStringList{"0 name_refused"};
    // What counts is the part before the first dot: "nul", "lpt1" and "COM9" are devices whatever
    // follows, in either letter case. "console_encoded" and "aux_encoded" are longer words and
    // pass.
    QTest::newRow("a device name with an extension")
        << QStringList{"/out/nul.live_encoded.mp3", "/out/lpt1.x_encoded.mp3", "/out/COM9.a.b_encoded.mp3",
                       "/out/console_encoded.mp3", "/out/aux_encoded.mp3"}
        << QStringList{"-", "-", "-", "-", "-"} << "/out" << usb_stick()
        << QStringList{"0 name_refused", "1 name_refused", "2 name_refused"};
    QTest::newRow("device names are fine elsewhere") << QStringList{"/out/A/con/nul.x_encoded.mp3"}
                                                     << QStringList{"/m/A"} << "/out" << linux_disk() << QStringList{};
    // Windows drops a dot or space at the end of a name, so such a folder couldn't keep its name.
    // A leading dot, as in ".hidden", is fine.
    QTest::newRow("a folder name with a trailing dot or space")
        << QStringList{"/out/A/Vol. 2./1_encoded.mp3", "/out/A/Live /1_encoded.mp3", "/out/A/.hidden/1_encoded.mp3"}
        << QStringList{"/m/A", "/m/A", "/m/A"} << "/out" << usb_stick()
        << QStringList{"0 name_refused", "1 name_refused"};
    // The sixth output holds a real tab, as "\t" is an escape here, and stands for the control
    // characters. The seventh gathers punctuation that must pass, so the check can't simply refuse
    // whatever is unusual.
    QTest::newRow("characters Windows refuses")
        << QStringList{"/out/A/Live: 1999/1_encoded.mp3", "/out/A/Who?/1_encoded.mp3", "/out/A/a<b>/1_encoded.mp3",
                       "/out/A/\"q\"/1_encoded.mp3", "/out/A/x|y*/1_encoded.mp3", "/out/A/tab\there_encoded.mp3",
                       "/out/A/fine, (really) & [ok]!_encoded.mp3"}
        << QStringList(7, "/m/A") << "/out" << usb_stick()
        << QStringList{"0 name_refused", "1 name_refused", "2 name_refused", "3 name_refused", "4 name_refused",
                       "5 name_refused"};
#if !defined(Q_OS_WIN)
    // A name of a Linux file system that holds a backslash, written to a FAT stick.
    QTest::newRow("a backslash in a name") << QStringList{"/out/A/AC\\DC_encoded.mp3"} << QStringList{"/m/A"}
                                           << "/out" << usb_stick() << QStringList{"0 name_refused"};
#endif
    // The "?" is in the folder the user chose, which the batch doesn't name; the parts below it
    // are what gets judged.
    QTest::newRow("the output folder's own name is not the batch's")
        << QStringList{"/what?/out/a_encoded.mp3"} << QStringList{"-"} << "/what?/out" << usb_stick()
        << QStringList{};
    // The first job's folder holds a colon but is where its input already lies, so it isn't
    // judged. The second job's "?" is in the new file name and is refused.
    QTest::newRow("beside its input: only the file's name is new")
        << QStringList{"/m/Live: 1999/a_encoded.mp3", "/m/x/b?_encoded.mp3"} << QStringList{"-", "-"} << ""
        << usb_stick() << QStringList{"1 name_refused"};
    QTest::newRow("a name that fits, whose unfinished name is shortened while it is written")
        << QStringList{"/out/" + long_name + "_encoded.mp3", "/out/" + QString(200, 'n') + "_encoded.mp3"}
        << QStringList{"-", "-"} << "/out" << linux_disk() << QStringList{};
    // 250 letters and the 12 of "_encoded.mp3" make 262, over 255. The second name, at 212, shows
    // that one refused job leaves the rest alone.
    QTest::newRow("a name too long for the file system")
        << QStringList{"/out/" + QString(250, 'n') + "_encoded.mp3", "/out/" + QString(200, 'n') + "_encoded.mp3"}
        << QStringList{"-", "-"} << "/out" << linux_disk() << QStringList{"0 name_too_long"};
    // Folders made for the layout are measured as well as the file's name: 270 bytes is over the
    // limit of 255, while the 90 units of the next row are not.
    QTest::newRow("a folder name too long in bytes")
        << QStringList{"/out/A/" + long_cjk + "/1_encoded.mp3"} << QStringList{"/m/A"} << "/out" << linux_disk()
        << QStringList{"0 name_too_long"};
    QTest::newRow("the same name in UTF-16 units fits")
        << QStringList{"/out/A/" + long_cjk + "/1_encoded.mp3"} << QStringList{"/m/A"} << "/out" << usb_stick()
        << QStringList{};
    // Builds a path whose parts all fit but whose sum does not: "/out" and 21 folders of 200
    // letters with their slashes come to 4225, and the file's name makes 4239, past the 4096 bytes
    // Linux takes.
    QStringList deep{"/out"};
    for (int i = 0; i < 21; ++i)
        deep << QString(200, QLatin1Char('d'));
    QTest::newRow("a path too long") << QStringList{deep.join('/') + "/a_encoded.mp3", "/out/b_encoded.mp3"}
                                     << QStringList{"/m/A", "-"} << "/out" << linux_disk()
                                     << QStringList{"0 path_too_long"};
    // The output folder lies inside "/m/A", and that counts against the whole batch: also the job
    // whose root is "/m/B" and the one with no root at all.
    QTest::newRow("the output folder inside a folder of the batch")
        << QStringList{"/m/A/out/A/1_encoded.mp3", "/m/A/out/B/1_encoded.mp3", "/m/A/out/2_encoded.mp3"}
        << QStringList{"/m/A", "/m/B", "-"} << "/m/A/out" << linux_disk()
        << QStringList{"0 inside_root", "1 inside_root", "2 inside_root"};
    QTest::newRow("the output folder beside the folders of the batch")
        << QStringList{"/m/out/A/1_encoded.mp3", "/m/out/AB/1_encoded.mp3"} << QStringList{"/m/A", "/m/AB"}
        << "/m/out" << linux_disk() << QStringList{};
    // The root "/m/A" and the output folder's parent "/m/a" are one folder here, so this
    // comparison must follow the file system's case rule too.
    QTest::newRow("inside a folder of the batch in other letter case, where case is not told apart")
        << QStringList{"/m/a/out/A/1_encoded.mp3"} << QStringList{"/m/A"} << "/m/a/out" << usb_stick()
        << QStringList{"0 inside_root"};
}

void TestOutputPlan::check()
{
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, roots);
    QFETCH(QString, out_dir);
    QFETCH(FileSystemRules, rules);
    QFETCH(QStringList, problems);

    QList<EncodingJob> jobs;
    QStringList layout_roots;
    for (int i = 0; i < outputs.size(); ++i) {
        EncodingJob job = mp3_settings();
        // The number keeps the inputs distinct, so a finding can come from the outputs alone.
        job.input_file = QStringLiteral("/in/%1.wav").arg(i);
        job.output_file = QDir::toNativeSeparators(outputs.at(i));
        jobs << job;
        // "-" keeps the tables readable; the check itself takes an empty root for a job that keeps
        // no layout.
        layout_roots << (roots.at(i) == QLatin1String("-") ? QString() : roots.at(i));
    }
    int asked = 0;
    // Hands out the row's rules whatever path is asked about, so the paths needn't exist, and
    // counts the calls for the checks below.
    const auto rules_at = [&](const QString &) {
        ++asked;
        return rules;
    };
    // Turns the table's empty folder into no value, which is how the check is told that outputs go
    // beside their inputs.
    const std::optional<QString> dir = out_dir.isEmpty() ? std::nullopt : std::optional<QString>(out_dir);
    QCOMPARE(found(check_outputs(jobs, layout_roots, dir, rules_at)), problems);
    // Asked once per folder, not per file; once for all below the output folder (a path
    // with a colon in a name is one Windows does not take apart as others).
    QVERIFY(asked <= outputs.size());
    // Applies when the outputs are written below the output folder as text; rows beside their
    // inputs are held just to the looser bound above.
    if (!out_dir.isEmpty() && std::all_of(outputs.cbegin(), outputs.cend(), [&](const QString &output) {
            return output.startsWith(out_dir + '/') && !output.contains(':');
        }))
        QCOMPARE(asked, 1);
}

void TestOutputPlan::check_names_the_reason()
{
    QList<EncodingJob> jobs;
    // The first output breaks a naming rule; the other two differ in case alone. The inputs are
    // numbered as the jobs are added, so "b_encoded.mp3" belongs to "/in/1.wav".
    for (const char *output : {"/out/A/Live: 1999/a_encoded.mp3", "/out/b_encoded.mp3", "/out/B_encoded.mp3"}) {
        EncodingJob job = mp3_settings();
        job.input_file = QStringLiteral("/in/%1.wav").arg(jobs.size());
        job.output_file = QDir::toNativeSeparators(QString::fromUtf8(output));
        jobs << job;
    }
    const QList<OutputProblem> problems =
        check_outputs(jobs, {"/m/A", "", ""}, QStringLiteral("/out"), [](const QString &) { return usb_stick(); });
    // The second job came first to its name and keeps it, so the problems belong to the first and
    // third jobs.
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems.at(0).reason, QStringLiteral("the name \u201cLive: 1999\u201d holds the character :"));
    // The message is the reason with "Skipped: " in front, so a change to a reason's wording shows
    // in both.
    QCOMPARE(problems.at(0).message(), QStringLiteral("Skipped: the name \u201cLive: 1999\u201d holds the character :"));
    // The reason names the file that keeps the name, by its output and its input, not the job
    // being refused. That tells the user which two files clash.
    QCOMPARE(problems.at(1).reason,
             QStringLiteral("another file of this batch writes %1, which the output's file system takes for the "
                            "same name (/in/1.wav)")
                 .arg(QDir::toNativeSeparators("/out/b_encoded.mp3")));
}

void TestOutputPlan::plan_of_a_folder_tree()
{
    // Two albums of one name in two folders, discs with the same file names, a folder
    // without media, a link to a folder (not followed) and a linked file (listed), and a
    // file dropped on its own.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir tree(dir.path());
    // The pictures must not be listed, and "01 Intro" occurs three times so that a flat layout has
    // something to clash over.
    for (const char *file : {"Music/Album/CD1/01 Intro.wav", "Music/Album/CD2/01 Intro.wav", "Music/Album/cover.jpg",
                             "Music/Album/Scans/back.png", "Backup/Album/01 Intro.flac", "Loose/talk.wav"})
        QVERIFY(write_file(tree.filePath(QString::fromUtf8(file))));
    QVERIFY(QDir().mkpath(tree.filePath("Music/Album/Empty")));
    // Windows' links are shortcut files of their own.
    const bool links = QSysInfo::productType() != QLatin1String("windows");
    if (links) {
        QVERIFY(QFile::link(tree.filePath("Backup/Album"), tree.filePath("Music/Album/link to backup")));
        QVERIFY(QFile::link(tree.filePath("Loose/talk.wav"), tree.filePath("Backup/Album/linked talk.wav")));
    }

    // Dropped folders become the root of the files found in them, while the file dropped on its
    // own gets an empty root. The listing follows the order of the drop.
    const QList<ListedFile> files = files_from_drop({QUrl::fromLocalFile(tree.filePath("Music/Album")),
                                                     QUrl::fromLocalFile(tree.filePath("Backup/Album/")),
                                                     QUrl::fromLocalFile(tree.filePath("Loose/talk.wav"))});
    QStringList listed;
    for (const ListedFile &file : files)
        listed << tree.relativeFilePath(file.path) + " | " + (file.root.isEmpty() ? "-" : tree.relativeFilePath(file.root));
    QStringList expected{"Music/Album/CD1/01 Intro.wav | Music/Album", "Music/Album/CD2/01 Intro.wav | Music/Album",
                         "Backup/Album/01 Intro.flac | Backup/Album", "Backup/Album/linked talk.wav | Backup/Album",
                         "Loose/talk.wav | -"};
    if (!links)
        expected.removeAt(3);
    QCOMPARE(listed, expected);

    const QString out = tree.filePath("out");
    // The output folder is not made beforehand and lies outside both dropped folders; inside one
    // of them, the whole batch would be refused.
    const OutputPlan plan =
        plan_outputs(files, mp3_settings(), out, true, [](const QString &) { return linux_disk(); });
    QStringList outputs;
    for (const EncodingJob &job : plan.jobs)
        outputs << QDir(out).relativeFilePath(QDir::fromNativeSeparators(job.output_file));
    // "Backup/Album" sorts before "Music/Album" and keeps the plain name, although it was dropped
    // second. The loose file has no root and goes right into the output folder.
    QStringList expected_outputs{"Album (2)/CD1/01 Intro_encoded.mp3", "Album (2)/CD2/01 Intro_encoded.mp3",
                                 "Album/01 Intro_encoded.mp3", "Album/linked talk_encoded.mp3", "talk_encoded.mp3"};
    if (!links)
        expected_outputs.removeAt(3);
    QCOMPARE(outputs, expected_outputs);
    // One place for each root, in the order of the drop; the loose file adds none. A place links
    // the dropped folder to the one its outputs go to.
    QCOMPARE(plan.places.size(), 2);
    QCOMPARE(plan.places.at(0).root, tree.filePath("Music/Album"));
    QCOMPARE(plan.places.at(0).folder, QDir::toNativeSeparators(QDir(out).filePath("Album (2)")));
    QCOMPARE(plan.places.at(1).folder, QDir::toNativeSeparators(QDir(out).filePath("Album")));
    QVERIFY(plan.problems.isEmpty());

    // Without the layout, or without an output folder, as before: flat, or beside each input.
    const OutputPlan flat = plan_outputs(files, mp3_settings(), out, false, [](const QString &) { return linux_disk(); });
    QCOMPARE(flat.jobs.at(0).output_file, QDir::toNativeSeparators(QDir(out).filePath("01 Intro_encoded.mp3")));
    QVERIFY(flat.places.isEmpty());
    // The same name three times, found before the batch starts.
    QCOMPARE(found(flat.problems), (QStringList{"1 same_output", "2 same_output"}));
    // The layout is asked for here, but without an output folder there is nowhere to mirror it to,
    // so the flag has no effect.
    const OutputPlan beside =
        plan_outputs(files, mp3_settings(), std::nullopt, true, [](const QString &) { return linux_disk(); });
    QCOMPARE(beside.jobs.at(1).output_file,
             QDir::toNativeSeparators(tree.filePath("Music/Album/CD2/01 Intro_encoded.mp3")));
    QVERIFY(beside.places.isEmpty());
}

void TestOutputPlan::paths_as_the_system_takes_them_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("system");

    // Six names of 50 and five slashes make 305 characters: past 260 for the path as a whole,
    // while no single name is too long.
    const QString deep = QStringList(6, QString(50, QLatin1Char('d'))).join(QLatin1Char('/'));
#if defined(Q_OS_WIN)
    // Past the classic 260 characters, the long form, absolute, cleaned, in backslashes.
    const QString native_deep = QString(deep).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // A short path comes back untouched, forward slashes included; the rewriting starts with the
    // length.
    QTest::newRow("short") << "C:/out/a.mp3" << "C:/out/a.mp3";
    QTest::newRow("long") << "C:/out/" + deep + "/a.mp3" << "\\\\?\\C:\\out\\" + native_deep + "\\a.mp3";
    // Windows takes a path in the long form literally and doesn't resolve "..", so that has to be
    // done before the prefix goes on.
    QTest::newRow("long, cleaned") << "C:/out/x/../" + deep + "/a.mp3" << "\\\\?\\C:\\out\\" + native_deep + "\\a.mp3";
    // A share has a prefix of its own: "UNC" takes the place of the two leading slashes.
    QTest::newRow("long, on a share") << "//server/films/" + deep + "/a.mkv"
                                      << "\\\\?\\UNC\\server\\films\\" + native_deep + "\\a.mkv";
    // A path that has the prefix must not get a second one, so applying system_path() twice does
    // no harm.
    QTest::newRow("long form already") << "\\\\?\\C:\\x" << "\\\\?\\C:\\x";
#else
    QTest::newRow("short") << "/out/a.mp3" << "/out/a.mp3";
    // Other systems have no long form, so length changes nothing here.
    QTest::newRow("long, as it is") << "/out/" + deep + "/a.mp3" << "/out/" + deep + "/a.mp3";
#endif
}

void TestOutputPlan::paths_as_the_system_takes_them()
{
    QFETCH(QString, path);
    QFETCH(QString, system);
    QCOMPARE(system_path(path), system);
}

// Runs the tests under a QCoreApplication, so they need no display. The moc file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestOutputPlan)
#include "test_output_plan.moc"
