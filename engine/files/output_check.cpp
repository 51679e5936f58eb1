// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/output_check.h"

#include "engine/job/format_rules.h"
#include "engine/results/job_messages.h"
#include "engine/files/output_files.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace {

// One spelling for an output and a root alike: absolute (with its drive on Windows),
// clean, forward slashes.
QString absolute(const QString &path)
{
    const QString cleaned = clean_path(path);
    // A relative path is taken from the current folder. The comparisons in check_outputs() are
    // made on text, so outputs and roots must both pass through here.
    return QDir::isAbsolutePath(cleaned) ? cleaned : clean_path(QDir::current().absoluteFilePath(cleaned));
}

int length_in(const QString &text, bool utf16)
{
    if (utf16)
        return int(text.size());
    // The UTF-8 length, counted without encoding the text.
    int bytes = 0;
    // One UTF-16 unit gives 1, 2 or 3 bytes by its value: "a" 1, "é" 2, "€" 3. An unpaired
    // surrogate lands in the last branch and counts 3.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A surrogate pair is one character of 4 bytes; the extra step of i keeps its second
            // half from being counted again.
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// The names Windows keeps for devices, alone or with any extension ("nul.tar.gz").
bool is_device_name(const QString &name)
{
    static const QSet<QString> devices = [] {
        QSet<QString> set{QStringLiteral("con"), QStringLiteral("prn"), QStringLiteral("aux"),
                          QStringLiteral("nul"), QStringLiteral("conin$"), QStringLiteral("conout$")};
        // Each port takes ten digits and the three superscript ones, which makes 26 names beside
        // the six above. All are lower case, since the lookup lowers the name first.
        for (const QString &port : {QStringLiteral("com"), QStringLiteral("lpt")}) {
            for (const QString &digit : QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                    QStringLiteral("\u00b9"), QStringLiteral("\u00b2"),
                                                    QStringLiteral("\u00b3")})
                set.insert(port + digit);
        }
        return set;
    }();
    // Cut at the first dot, not the last, and then freed of spaces at its end: "AUX .tar.gz" gives
    // "AUX " and then "AUX". A name with no dot is kept whole, as left() does for -1.
    QStringView base = QStringView(name).left(name.indexOf(QLatin1Char('.')));
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    // The longest is "conout$".
    return base.size() >= 3 && base.size() <= 7 && devices.contains(base.toString().toLower());
}

// Why Windows' rules refuse a name, or empty.
QString refused_by_windows(const QString &name)
{
    // The order of the tests decides which reason is given when a name breaks several rules:
    // "nul." is reported as a device name.
    if (is_device_name(name))
        return OutputProblem::tr("the name \u201c%1\u201d is kept by Windows for a device").arg(name);
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return OutputProblem::tr("the name \u201c%1\u201d ends with a dot or a space").arg(name);
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : name) {
        if (refused.contains(c))
            return OutputProblem::tr("the name \u201c%1\u201d holds the character %2").arg(name, c);
        if (c.unicode() < 0x20)
            return OutputProblem::tr("the name \u201c%1\u201d holds a control character").arg(name);
    }
    return QString();
}

// The names an output brings into being, top to bottom: those below the output folder,
// else the file's own. The file's name is judged as the output's: while it is written
// its unfinished name is shortened to fit (unfinished_path()).
QStringList new_names(const QString &output, const std::optional<QString> &output_dir)
{
    const QString path = clean_path(output);
    // The file's own name is the answer unless the path turns out to lie below the output folder.
    QString below = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (output_dir && !output_dir->isEmpty()) {
        QString top = clean_path(*output_dir);
        // With the slash, "/outer/x.mp3" is not taken to lie below "/out". For "/out/a/b.mp3" the
        // names are "a" and "b.mp3".
        if (!top.endsWith(QLatin1Char('/')))
            top += QLatin1Char('/');
        if (path.startsWith(top))
            below = path.mid(top.size());
    }
    return below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Returns the reason, or an empty string when all names pass; `kind` is written only together with
// a reason.
QString name_problem(const QStringList &names, const FileSystemRules &rules, OutputProblem::Kind &kind)
{
    // Every name is tested for refusal before the first length is measured, so a refused file name
    // is reported ahead of a folder name that is too long.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (rules.windows_names) {
            const QString why = refused_by_windows(name);
            if (!why.isEmpty()) {
                kind = OutputProblem::Kind::name_refused;
                return why;
            }
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The last name is the file's, those before it are folders; only the wording differs.
        const bool file = i == names.size() - 1;
        if (length_in(names.at(i), rules.name_in_utf16) > rules.longest_name) {
            kind = OutputProblem::Kind::name_too_long;
            return file ? OutputProblem::tr("the name \u201c%1\u201d is too long for the output's file system")
                              .arg(names.at(i))
                        : OutputProblem::tr("the folder name \u201c%1\u201d is too long for the output's file system")
                              .arg(names.at(i));
        }
    }
    return QString();
}

bool lies_inside(const QString &path, const QString &folder, bool ignores_case)
{
    // The slash keeps "/music2/a.mp3" from counting as inside "/music". The folder itself does not
    // count as inside either.
    QString top = folder;
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    return path.startsWith(top, ignores_case ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace

QString OutputProblem::message() const
{
    return job_messages::skipped(reason);
}

FileSystemRules FileSystemRules::of_type(const QByteArray &type)
{
    static const QSet<QByteArray> windows_kinds = {"vfat", "msdos", "fat", "exfat", "ntfs", "ntfs3", "fuseblk",
                                                   "cifs", "smb3", "smbfs"};
    FileSystemRules rules;
    const QByteArray kind = type.toLower();
    if (windows_kinds.contains(kind)) {
        rules.ignores_case = true;
        rules.windows_names = true;
        rules.name_in_utf16 = true;
    } else if (kind == "hfs" || kind == "hfsplus" || kind == "apfs") {
        rules.ignores_case = true;
        rules.name_in_utf16 = true;
    }
    // A type not named above keeps the defaults: case matters, and names are counted in bytes. The
    // whole path is counted in bytes for every type here.
    return rules;
}

QList<OutputProblem> check_outputs(const QList<EncodingJob> &jobs, const QStringList &layout_roots,
                                   const std::optional<QString> &output_dir,
                                   const std::function<FileSystemRules(const QString &output_file)> &rules_at)
{
    QStringList roots;
    for (const QString &root : layout_roots) {
        if (!root.isEmpty())
            roots << absolute(root);
    }
    // Files from one folder each bring the same root; one copy is enough for the loop below.
    roots.removeDuplicates();

    // The rules are the same throughout a folder, and throughout the output folder,
    // whose folders below are made by the batch: asked once for each.
    const QString top = output_dir && !output_dir->isEmpty() ? absolute(*output_dir) + QLatin1Char('/') : QString();
    QHash<QString, FileSystemRules> rules_of_folder;
    QHash<QString, int> first_writer;
    QHash<QString, int> first_writer_any_case;
    QList<OutputProblem> problems;
    for (int index = 0; index < jobs.size(); ++index) {
        const QString &output = jobs.at(index).output_file;
        const QString path = absolute(output);
        // The key the rules are kept under: the output folder for everything below it, else the
        // file's own folder. `rules_at` is asked with the first output that needs the key.
        const QString folder =
            !top.isEmpty() && path.startsWith(top) ? top : path.left(path.lastIndexOf(QLatin1Char('/')));
        auto rules = rules_of_folder.find(folder);
        if (rules == rules_of_folder.end())
            rules = rules_of_folder.insert(folder, rules_at(output));

        // An empty reason means nothing found so far, and each later test runs only while it is
        // empty. The kind already fits the loop over the roots, which therefore sets just the
        // reason.
        OutputProblem problem{index, OutputProblem::Kind::inside_root, QString()};
        for (const QString &root : std::as_const(roots)) {
            // Every root is tried, not only the job's own, since an output may also land in a
            // folder another job reads from.
            if (lies_inside(path, root, rules->ignores_case)) {
                problem.reason =
                    OutputProblem::tr("its output would be written inside %1, among the files this batch converts")
                        .arg(QDir::toNativeSeparators(root));
                break;
            }
        }
        if (problem.reason.isEmpty())
            problem.reason = name_problem(new_names(output, output_dir), *rules, problem.kind);
        // Measured on the unfinished file's path, because that is the one written first and its
        // marker can make it longer than the output's. A path of exactly the longest length
        // passes.
        if (problem.reason.isEmpty()
            && length_in(unfinished_path(path, rules->longest_name), rules->path_in_utf16) > rules->longest_path) {
            problem.kind = OutputProblem::Kind::path_too_long;
            problem.reason = OutputProblem::tr("its output's path is too long for the output's file system");
        }
        if (problem.reason.isEmpty()) {
            const QString any_case = path.toCaseFolded();
            const auto same = first_writer.constFind(path);
            // Where case matters the end iterator stands for "not found", so "/out/A.mp3" and
            // "/out/a.mp3" may both be written.
            const auto same_any_case = rules->ignores_case ? first_writer_any_case.constFind(any_case)
                                                           : first_writer_any_case.cend();
            problem.kind = OutputProblem::Kind::same_output;
            // The exact match is asked first: such a path is found in both tables, and the plainer
            // message fits it.
            if (same != first_writer.cend()) {
                problem.reason = OutputProblem::tr("another file of this batch writes the same output (%1)")
                                     .arg(jobs.at(*same).input_file);
            } else if (same_any_case != first_writer_any_case.cend()) {
                problem.reason =
                    OutputProblem::tr("another file of this batch writes %1, which the output's file system takes "
                                      "for the same name (%2)")
                        .arg(QDir::toNativeSeparators(jobs.at(*same_any_case).output_file),
                             jobs.at(*same_any_case).input_file);
            } else {
                // Only a job without a problem is entered, so a third job with the same output is
                // also told of the first and not of the second.
                first_writer.insert(path, index);
                first_writer_any_case.insert(any_case, index);
            }
        }
        if (!problem.reason.isEmpty())
            problems.append(problem);
    }
    return problems;
}

OutputPlan plan_outputs(const QList<ListedFile> &files, const EncodingJob &settings,
                        const std::optional<QString> &output_dir, bool keep_layout,
                        const std::function<FileSystemRules(const QString &output_file)> &rules_at)
{
    // Both lists run parallel to `files`. The loop below uses one index for them and for the jobs,
    // so it relies on jobs_for() giving one job per input in the same order.
    QStringList inputs;
    QStringList roots;
    for (const ListedFile &file : files) {
        inputs << file.path;
        roots << file.root;
    }
    OutputPlan plan;
    plan.jobs = format_rules::jobs_for(inputs, settings, output_dir);
    const bool mirrored = keep_layout && output_dir && !output_dir->isEmpty();
    // Stays empty when the layout is not kept; check_outputs() then has no roots to test and
    // reports no output as inside one.
    QStringList layout_roots;
    if (mirrored) {
        const QHash<QString, QString> names = root_folder_names(roots);
        QSet<QString> placed;
        for (int index = 0; index < plan.jobs.size(); ++index) {
            const QString &root = roots.at(index);
            // Added before the test for an empty root, so that the list keeps one entry per job.
            layout_roots << root;
            if (root.isEmpty())
                continue;
            const QString name = names.value(root);
            // Replaces the output that jobs_for() gave. A file added on its own was skipped above
            // and keeps its flat one.
            plan.jobs[index].output_file =
                mirrored_output_path(inputs.at(index), root, name, *output_dir, settings.format);
            // Many files share a root, but its place is listed once, where its first file stands.
            if (!placed.contains(root)) {
                placed.insert(root);
                plan.places.append({root, QDir::toNativeSeparators(QDir::cleanPath(
                                              QDir::fromNativeSeparators(*output_dir) + QLatin1Char('/') + name))});
            }
        }
    }
    // Must come after the loop, since it judges the outputs as rewritten there.
    plan.problems = check_outputs(plan.jobs, layout_roots, output_dir, rules_at);
    return plan;
}
