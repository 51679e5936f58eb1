// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// The words of a second try of a batch's files, with the settings of their batch: a
// job's settings in a few words, what "Retry Failed" would do and the log's line when
// it starts. Pure.
class RetryWords
{
    // Its texts are the batch's, as the controller's.
    Q_DECLARE_TR_FUNCTIONS(BatchController)

public:
    // "mp3, 128 kbps, 44100 Hz".
    static QString settings(const EncodingJob &job);
    // "Retry 6 files as mp3, 128 kbps, 44100 Hz, the settings of their batch"; empty for
    // no jobs.
    static QString offer(const QList<EncodingJob> &again);
    // "Retrying 6 files as mp3, 128 kbps, 44100 Hz, the settings of their batch"; empty
    // for no jobs.
    static QString started(const QList<EncodingJob> &again);
};
