// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/desktop_report.h"

#include "desktop/batch_desktop.h"
#include "ui/batch/batch_controller.h"

// Joins the two objects with signal connections alone: log lines and power changes flow to the
// controller, batch events flow to the desktop. Call it once per pair, since a second call would
// connect everything again and deliver each event twice. The lambdas have `desktop` as their
// context, so Qt drops them with it, and the controller they capture is the sender itself.
void report_to_desktop(BatchController *controller, BatchDesktop *desktop)
{
    QObject::connect(desktop, &BatchDesktop::log_line, controller, &BatchController::append_log);
    QObject::connect(desktop->power_source(), &PowerSource::changed, controller,
                     &BatchController::on_power_changed);

    QObject::connect(controller, &BatchController::worker_starting, desktop, &BatchDesktop::batch_started);
    QObject::connect(controller, &BatchController::file_started, desktop,
                     [desktop](int current) { desktop->job_started(current); });
    QObject::connect(controller, &BatchController::file_counted, desktop, &BatchDesktop::job_complete);
    QObject::connect(controller, &BatchController::batch_fraction, desktop, &BatchDesktop::batch_progress);
    QObject::connect(controller, &BatchController::paused_by, desktop,
                     [controller, desktop](PauseReason why, const QString &text) {
                         // A battery pause is reported first as an ordinary pause and then with
                         // its text, while a hold goes out as one call that also says whether the
                         // batch is being watched.
                         switch (why) {
                         case PauseReason::none:
                             break;
                         case PauseReason::user:
                             desktop->batch_paused();
                             break;
                         case PauseReason::battery:
                             desktop->batch_paused();
                             desktop->battery_paused(text);
                             break;
                         case PauseReason::hold:
                             desktop->batch_held(controller->watched(), text);
                             break;
                         }
                     });
    QObject::connect(controller, &BatchController::resumed, desktop, &BatchDesktop::batch_resumed);
    // A notice if nobody watched, with the counts of the outcome.
    QObject::connect(controller, &BatchController::batch_ended, desktop, [controller, desktop] {
        // The outcome is read when the signal arrives, not when it is connected, so the counts are
        // those of the batch that has just ended.
        const BatchOutcome &outcome = controller->outcome();
        desktop->batch_ended(controller->watched(), {outcome.converted, outcome.failed, outcome.skipped,
                                                     outcome.not_started(), outcome.cancelled,
                                                     outcome.first_failure()});
    });
}
