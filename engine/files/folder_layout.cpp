// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/folder_layout.h"

#include "engine/job/encoding_job.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

QString folded(const QString &name)
{
    // For comparing names only; the names handed out keep their own letter case.
    return name.toCaseFolded();
}

} // namespace

QString clean_path(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

QString root_folder_name(const QString &root)
{
    QString path = clean_path(root);
    // Stops at one character, so "/" stays and leaves an empty name below, while "E:/" becomes
    // "E:".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // The top of a drive, "E:" or "E:/".
    if (name.size() == 2 && name.at(1) == QLatin1Char(':'))
        return name.left(1);
    if (name.isEmpty())
        return QStringLiteral("root");
    return name;
}

QHash<QString, QString> root_folder_names(const QStringList &roots)
{
    QStringList cleaned;
    for (const QString &root : roots)
        cleaned << clean_path(root);
    // "/music/Album" and "/music/Album/" are one root here, so the second spelling does not take a
    // number.
    cleaned.removeDuplicates();
    // Path order, letter case aside first, so that the names do not depend on the
    // order the folders were added in.
    std::sort(cleaned.begin(), cleaned.end(), [](const QString &a, const QString &b) {
        const int by_folded = QString::compare(folded(a), folded(b));
        return by_folded != 0 ? by_folded < 0 : a < b;
    });
    // Gathered before any name is given, so that the loop below also sees the names of roots it
    // has not reached yet.
    QSet<QString> own_names;
    for (const QString &root : std::as_const(cleaned))
        own_names.insert(folded(root_folder_name(root)));

    QHash<QString, QString> by_clean_root;
    QSet<QString> given;
    for (const QString &root : std::as_const(cleaned)) {
        const QString own = root_folder_name(root);
        // With /a/Album, /b/Album and /c/Album (2), the first keeps "Album"; the second passes
        // over "Album (2)", the third's own name, and becomes "Album (3)"; the third keeps its
        // own.
        QString name = own;
        // A name made here never takes one that another root has of its own.
        for (int n = 2; given.contains(folded(name)) || (name != own && own_names.contains(folded(name))); ++n)
            name = QStringLiteral("%1 (%2)").arg(own).arg(n);
        given.insert(folded(name));
        by_clean_root.insert(root, name);
    }
    QHash<QString, QString> names;
    // Keyed by the roots as given, so each spelling of one root finds the same name.
    for (const QString &root : roots)
        names.insert(root, by_clean_root.value(clean_path(root)));
    return names;
}

QString mirrored_output_path(const QString &input, const QString &root, const QString &root_name,
                             const QString &output_dir, const QString &format)
{
    QString top = clean_path(root);
    // With the slash, "/music/Album2/a.wav" does not count as lying below "/music/Album".
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    const QString file = clean_path(input);
    if (!file.startsWith(top) || root_name.isEmpty())
        return output_path_for(input, output_dir, format);
    const QString below = file.mid(top.size());
    const qsizetype slash = below.lastIndexOf(QLatin1Char('/'));
    QString folder = clean_path(output_dir) + QLatin1Char('/') + root_name;
    // No slash (-1) means the file lies directly in the root. For "CD1/01 Intro.wav" the slash is
    // at 3, and "/CD1" is added.
    if (slash > 0)
        folder += QLatin1Char('/') + below.left(slash);
    return output_path_for(input, QDir::cleanPath(folder), format);
}
