// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job_messages.h"

#include <QCoreApplication>

// Each text keeps the context its translations have always had.

namespace job_messages {

// Builds the result texts of a batch's jobs by looking up a translation on each call, so a text
// follows the language installed at that moment. Some texts are fixed; others put a reason or a
// file name into the %1 of the translated text. ffmpeg_error() and without_ffmpeg_error_prefix()
// are a pair that share ffmpeg_error_prefix(), so what one adds the other can take off.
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

QString ffmpeg_error_prefix()
{
    return QCoreApplication::translate("EncodingThread", "FFmpeg error: ");
}

QString unknown_error()
{
    return QCoreApplication::translate("EncodingThread", "Unknown error");
}

// An empty tail gives the prefix followed by the unknown-error text, so the message does not end
// at the colon.
QString ffmpeg_error(const QString &error_tail)
{
    return ffmpeg_error_prefix() + (error_tail.isEmpty() ? unknown_error() : error_tail);
}

QString without_ffmpeg_error_prefix(const QString &message)
{
    // Fetched afresh in the current language: a message made under another language may not start
    // with it and then comes back whole.
    const QString prefix = ffmpeg_error_prefix();
    // In English, "FFmpeg error: Invalid data" loses its first 14 characters and gives "Invalid
    // data".
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

QString date_not_kept(const QString &reason)
{
    // %1 is filled after the lookup, because the lookup needs the unchanged source text as its
    // key.
    return QCoreApplication::translate("EncodingThread", "The converted file keeps today's date: %1").arg(reason);
}

QString not_saved(const QString &reason)
{
    return QCoreApplication::translate("EncodingThread", "Could not save the converted file under its name: %1")
        .arg(reason);
}

QString already_converted()
{
    return QCoreApplication::translate("EncodingThread", "Skipped: its output file already exists");
}

QString unfinished_name_taken(const QString &unfinished_name)
{
    return QCoreApplication::translate("EncodingThread",
                                       "Skipped: the file it would write while converting (%1) is also a file "
                                       "of this batch, so it was left untouched")
        .arg(unfinished_name);
}

QString output_folder(const QString &reason)
{
    return QCoreApplication::translate("EncodingThread", "Could not create the output folder: %1").arg(reason);
}

QString overwrites_input()
{
    return QCoreApplication::translate(
        "EncodingThread", "Skipped: the output file is also an input file of this batch, so it was left untouched");
}

QString same_output(const QString &earlier_input)
{
    return QCoreApplication::translate("EncodingThread",
                                       "Skipped: another file of this batch writes the same output (%1)")
        .arg(earlier_input);
}

} // namespace job_messages
