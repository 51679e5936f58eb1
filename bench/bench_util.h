// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the Qt benchmark programs. Every program prints its figures as
// "key value" lines on standard output for bench/run.sh to collect.

#include "engine/job/encoding_job.h"

#include <QList>
#include <QString>
#include <QStringList>

class EncodingThread;
class QTemporaryDir;

namespace bench {

// Milliseconds on a steady clock.
double now_ms();

// CPU time in milliseconds used so far by the calling thread, and by the whole process.
double thread_cpu_ms();
double process_cpu_ms();

void print(const char *key, double value);

// Writes the message to standard error and ends the program with status 1.
[[noreturn]] void fail(const QString &what);

// Puts `dir` first on PATH with an "ffmpeg" in it that is the stand-in program
// bench_standin, built beside the running benchmark, and an "ffprobe" that is the same
// program, which passes the check of every finished file.
void use_standin_ffmpeg(const QTemporaryDir &dir);

// The job the window builds at its start-up settings (mp3, audio only, mp3 at 192k
// and 44100 Hz) for one input, written into output_dir.
EncodingJob audio_job(const QString &input, const QString &output_dir);
QList<EncodingJob> audio_jobs(const QStringList &inputs, const QString &output_dir);

// Paths dir/in_00001.<suffix> ... for count files (not created).
QStringList numbered_paths(const QString &dir, int count, const QString &suffix);

// Makes one sine-tone file of `seconds` at path with real ffmpeg, then copies it to
// every further path.
void make_sine_inputs(const QStringList &paths, double seconds);

// Starts the worker and runs an event loop on the calling thread until its finished
// signal arrives there; returns the milliseconds from start to that point.
double run_to_finished(EncodingThread &thread);

} // namespace bench
