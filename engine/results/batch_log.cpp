// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/results/batch_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// How many names are tried before giving up: more logs of one minute than anyone keeps.
constexpr int most_names = 100;

// "name.log", then "name (2).log", "name (3).log"…
QString numbered(const QString &name, int number)
{
    if (number <= 1)
        return name;
    const QFileInfo info(name);
    return info.completeBaseName() + QStringLiteral(" (%1).").arg(number) + info.suffix();
}

} // namespace

QString batch_log_name(const QString &app_name, const QDateTime &when)
{
    return app_name + QLatin1Char(' ') + when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"))
           + QStringLiteral(".log");
}

QString batch_log_folder(const QList<EncodingJob> &jobs)
{
    if (jobs.isEmpty())
        return {};
    return QDir::toNativeSeparators(QFileInfo(jobs.constFirst().output_file).path());
}

BatchLogFile write_batch_log(const QString &folder, const QString &name, const QStringList &lines)
{
    BatchLogFile result;
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    for (int number = 1; number <= most_names; ++number) {
        result.path = QDir::toNativeSeparators(QDir(folder).filePath(numbered(name, number)));
        QFile file(result.path);
        // NewOnly: an existing file is never opened, so never replaced.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) {
            result.error = file.errorString();
            if (file.exists())
                continue;
            return result;
        }
        if (file.write(text) != text.size() || !file.flush()) {
            result.error = file.errorString();
            file.close();
            file.remove();
            return result;
        }
        file.close();
        result.error.clear();
        return result;
    }
    return result;
}
