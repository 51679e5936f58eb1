// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

// Runs a tool (ffmpeg, ffprobe) to its end with standard input on the null device, for
// at most `timeout_ms`; its standard output goes to *output when given. False, with
// its error output as a warning, when it does not exit with 0 in time.
inline bool run_tool(const QString &program, const QStringList &args, QByteArray *output = nullptr,
                     int timeout_ms = 60000)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(timeout_ms) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:" << process.errorString()
                             << process.readAllStandardError();
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

} // namespace support
