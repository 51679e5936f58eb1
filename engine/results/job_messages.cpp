// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/results/job_messages.h"

#include "engine/files/name_limit.h"

#include <QCoreApplication>

// Each text keeps the context its translations have always had.

namespace job_messages {

// Like the other texts here, it is looked up anew at each call, so the result follows the
// translator installed at that moment. The context string and the source text together are the
// lookup key: changing either loses the existing translation.
QString success()
{
    return QCoreApplication::translate("EncodingThread", "Success");
}

QString cancelled()
{
    return QCoreApplication::translate("EncodingThread", "Cancelled by user");
}

QString timed_out()
{
    return QCoreApplication::translate("EncodingThread", "Encoding timed out (over 1 hour)");
}

QString not_found()
{
    return QCoreApplication::translate("EncodingThread", "FFmpeg not found. Please install FFmpeg and add it to PATH.");
}

// The trailing space belongs to the prefix. ffmpeg_error() adds this text, and
// without_ffmpeg_error_prefix() and BatchOutcome::reason() recognise it again by comparison, so a
// message must be built and taken apart under the same translation.
QString ffmpeg_error_prefix()
{
    return QCoreApplication::translate("EncodingThread", "FFmpeg error: ");
}

QString unknown_error()
{
    return QCoreApplication::translate("EncodingThread", "Unknown error");
}

// An empty tail gives "FFmpeg error: Unknown error", so the prefix never stands alone.
QString ffmpeg_error(const QString &error_tail)
{
    return ffmpeg_error_prefix() + (error_tail.isEmpty() ? unknown_error() : error_tail);
}

// Cuts by the length of the translated prefix, not a fixed count, and only at the very start; the
// same words later in the message stay.
QString without_ffmpeg_error_prefix(const QString &message)
{
    const QString prefix = ffmpeg_error_prefix();
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

QString date_not_kept(const QString &reason)
{
    return QCoreApplication::translate("EncodingThread", "The converted file keeps today's date: %1").arg(reason);
}

QString not_saved(const QString &reason)
{
    return QCoreApplication::translate("EncodingThread", "Could not save the converted file under its name: %1")
        .arg(reason);
}

// The number is filled in before the name, so a "%" sequence within the name is not taken for a
// placeholder.
QString stopped_by_signal(int signal, const QString &name)
{
    return QCoreApplication::translate("EncodingThread", "FFmpeg was stopped by signal %1 (%2)").arg(signal).arg(name);
}

// Eight hexadecimal digits, padded with zeros: 5 becomes 0x00000005 and 3221225477 becomes
// 0xc0000005.
QString ended_abnormally(quint32 code)
{
    return QCoreApplication::translate("EncodingThread", "FFmpeg ended abnormally (code 0x%1)")
        .arg(code, 8, 16, QLatin1Char('0'));
}

QString incomplete_output(const QString &detail)
{
    return QCoreApplication::translate("EncodingThread", "the output is incomplete (%1)").arg(detail);
}

QString not_a_regular_file()
{
    return QCoreApplication::translate("EncodingThread", "not a regular file");
}

// `length` and `limit` must both be counted in the unit name_unit() reports, because that alone
// chooses the wording; nothing is converted here.
QString name_too_long(qsizetype length, int limit)
{
    if (name_unit() == NameUnit::bytes)
        return QCoreApplication::translate("EncodingThread",
                                           "the output's name is too long for this folder (%1 bytes, at most %2)")
            .arg(length)
            .arg(limit);
    return QCoreApplication::translate("EncodingThread",
                                       "the output's name is too long for this folder (%1 characters, at most %2)")
        .arg(length)
        .arg(limit);
}

QString already_converted()
{
    return QCoreApplication::translate("EncodingThread", "Skipped: its output file already exists");
}

QString skipped(const QString &reason)
{
    return QCoreApplication::translate("EncodingThread", "Skipped: %1").arg(reason);
}

// The bare reason, without "Skipped: ", so that it can serve as a result's cause;
// unfinished_name_taken() wraps the same text as the message, which keeps the two in step.
QString unfinished_name_taken_reason(const QString &unfinished_name)
{
    return QCoreApplication::translate("EncodingThread",
                                       "the file it would write while converting (%1) is also a file of this "
                                       "batch, so it was left untouched")
        .arg(unfinished_name);
}

QString unfinished_name_taken(const QString &unfinished_name)
{
    return skipped(unfinished_name_taken_reason(unfinished_name));
}

QString output_folder(const QString &reason)
{
    return QCoreApplication::translate("EncodingThread", "Could not create the output folder: %1").arg(reason);
}

QString overwrites_input_reason()
{
    return QCoreApplication::translate(
        "EncodingThread", "the output file is also an input file of this batch, so it was left untouched");
}

QString overwrites_input()
{
    return skipped(overwrites_input_reason());
}

QString same_output_reason(const QString &earlier_input)
{
    return QCoreApplication::translate("EncodingThread", "another file of this batch writes the same output (%1)")
        .arg(earlier_input);
}

// Built from same_output_reason(), so message and cause name the same earlier input.
QString same_output(const QString &earlier_input)
{
    return skipped(same_output_reason(earlier_input));
}

} // namespace job_messages
