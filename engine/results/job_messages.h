// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The result messages of a batch's jobs, as job_complete carries them, and the reasons
// and notes a JobResult carries, in one place: the worker's parts, the batch's plan and
// outcome and the tests all take them from here. They are translated in the context
// "EncodingThread", as they always have been.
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
// FFmpeg ended by a signal (POSIX) with its number and the system's name for it.
QString stopped_by_signal(int signal, const QString &name);
// FFmpeg ended abnormally (Windows: an exception, or a forced end) with that code.
QString ended_abnormally(quint32 code);
// The finished file failed the check before it counts (result_check.h): `detail`
// says how.
QString incomplete_output(const QString &detail);
// The input is a FIFO, a socket or a device.
QString not_a_regular_file();
// The output's name is longer than its folder's file system takes.
QString name_too_long(qsizetype length, int limit);
// A note, not a failure: the converted file could not be given its original's date.
QString date_not_kept(const QString &reason);
QString already_converted();
// A job the batch goes on without: "Skipped: " and why, the reason alone being its cause.
QString skipped(const QString &reason);
QString unfinished_name_taken_reason(const QString &unfinished_name);
QString unfinished_name_taken(const QString &unfinished_name);
QString output_folder(const QString &reason);
QString overwrites_input_reason();
QString overwrites_input();
QString same_output_reason(const QString &earlier_input);
QString same_output(const QString &earlier_input);

} // namespace job_messages
