// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/batch_boxes.h"

#include "engine/common/app_identity.h"
#include "engine/results/batch_outcome.h"
#include "engine/ffmpeg/program_lookup.h"
#include "ui/widgets/widget_helpers.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

QMessageBox *make_close_question(QWidget *parent, QPushButton *&stop)
{
    auto *box = new QMessageBox(QMessageBox::Question, APP_NAME,
                                QCoreApplication::translate("EncoderWindow", "A batch is running. Stop it and close Tarnwhistle?"), QMessageBox::NoButton,
                                parent);
    box->setObjectName(QStringLiteral("close_question"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *keep = box->addButton(QCoreApplication::translate("EncoderWindow", "Keep Converting"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keep_converting_btn"));
    stop = box->addButton(QCoreApplication::translate("EncoderWindow", "Stop and Close"), QMessageBox::AcceptRole);
    stop->setObjectName(QStringLiteral("stop_and_close_btn"));
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    return box;
}

void show_outcome_box(QWidget *parent, const BatchOutcome &outcome)
{
    // The counts and the first failures with their reasons, so that someone who comes
    // back to a finished batch learns from the box alone what worked and what did not.
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("EncoderWindow", "Complete"), QCoreApplication::translate("EncoderWindow", "All encoding jobs finished!"), QMessageBox::Ok,
                    parent);
    // Shown as plain text, so file names and FFmpeg's words are never taken for
    // markup: the box decides by the first line, and the counts hold none.
    const QString details = outcome.details();
    box.setInformativeText(details);
    widen_for(box, details);
    box.exec();
}

bool ask_to_go_on_without(QWidget *parent, const QList<EncodingJob> &jobs, const QList<OutputProblem> &problems)
{
    // A few in the box itself, every one behind "Show Details...", in the words of the
    // end of a batch.
    constexpr int listed = 8;
    QStringList lines;
    for (const OutputProblem &problem : problems)
        lines << BatchOutcome::tr("%1: %2").arg(jobs.at(problem.job).input_file, problem.reason);
    QStringList shown = lines.mid(0, listed);
    if (lines.size() > listed)
        shown << BatchOutcome::tr("\u2026 and %n more", nullptr, int(lines.size() - listed));
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("EncoderWindow", "Files That Cannot Be Written"),
                    QCoreApplication::translate("EncoderWindow",
                                                "These files of the batch cannot be written as planned, and would "
                                                "not be converted:"),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("plan_question"));
    box.setTextFormat(Qt::PlainText);
    const QString informative = shown.join(QLatin1Char('\n'));
    box.setInformativeText(informative);
    if (lines.size() > listed)
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    widen_for(box, informative);
    QPushButton *go_on = box.addButton(QCoreApplication::translate("EncoderWindow", "Go On Without Them"),
                                       QMessageBox::AcceptRole);
    go_on->setObjectName(QStringLiteral("go_on_btn"));
    QPushButton *back = box.addButton(QCoreApplication::translate("EncoderWindow", "Go Back"), QMessageBox::RejectRole);
    back->setObjectName(QStringLiteral("go_back_btn"));
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == go_on;
}

QString missing_ffmpeg_notice()
{
#if defined(Q_OS_WIN)
    return QCoreApplication::translate("EncoderWindow", "FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (%1), or install "
              "FFmpeg, put the folder that holds ffmpeg.exe on PATH and restart Tarnwhistle.")
        .arg(program_folder());
#else
    return QCoreApplication::translate("EncoderWindow", "FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for "
              "example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, "
              "then restart Tarnwhistle.");
#endif
}
