// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The texts and the bar value that show how far the running file is, from the time
// spent on it and the position FFmpeg has reached in the input. A duration of 0 or
// less means the input's length is unknown.
class FileProgress
{
    Q_DECLARE_TR_FUNCTIONS(FileProgress)

public:
    // The file bar runs from 0 to this, so that a long file still moves it smoothly.
    static constexpr int bar_steps = 1000;
    // The time left is estimated once this much time has been spent and the position
    // has moved: the first seconds are mostly FFmpeg starting up.
    static constexpr qint64 estimate_after_ms = 2000;

    // Whole seconds as H:MM:SS from one hour on, else M:SS.
    static QString clock_text(qint64 seconds);
    // How far the position is, rounded down to whole percent, or -1 when unknown.
    static int percent(qint64 position_ms, qint64 duration_ms);
    // The bar's value for the position: 0 while the duration is unknown.
    static int bar_value(qint64 position_ms, qint64 duration_ms);
    // The time left in milliseconds at the whole file's pace so far, or -1 while it
    // cannot be estimated.
    static qint64 time_left_ms(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms);

    // While the file runs: "42% · 12:03 elapsed · about 16:40 left", or only the
    // elapsed time when the duration is unknown. `left_ms` is the estimated time left
    // (-1 while there is none); without it, the whole file's pace gives it.
    static QString running_text(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms, qint64 left_ms);
    static QString running_text(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms);
    // Once the file has ended, well or not.
    static QString finished_text(bool success, qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms);
    // Each kind of text above at its longest (99:59:59 elapsed and left), to size the
    // text's place in every language.
    static QStringList longest_texts();
};
