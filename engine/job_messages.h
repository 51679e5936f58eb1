// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The result messages of a batch's jobs, as job_complete carries them, in one place.
// They are translated in the context of EncodingThread, whose static functions of the
// same names hand them on.
namespace job_messages {

QString success();
QString cancelled();
QString timed_out();
QString not_found();
// What the message of a job that FFmpeg failed starts with, before its error text.
QString ffmpeg_error_prefix();
// The message of a job that failed without a word of why.
QString unknown_error();
// The message of a job that FFmpeg failed: the prefix, then the tail of its error
// output, or unknown_error() where it wrote nothing.
QString ffmpeg_error(const QString &error_tail);
// A message of ffmpeg_error()'s without its prefix; any other message as it is.
QString without_ffmpeg_error_prefix(const QString &message);
// The finished file could not take the output's name.
QString not_saved(const QString &reason);
// A note, not a failure: the converted file could not be given its original's date.
QString date_not_kept(const QString &reason);
QString already_converted();
QString unfinished_name_taken(const QString &unfinished_name);
QString output_folder(const QString &reason);
QString overwrites_input();
QString same_output(const QString &earlier_input);

} // namespace job_messages
