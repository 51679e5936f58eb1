// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the system's request to end the application (SIGTERM, as sent at logout,
// shutdown or by a service manager) into a signal on the UI thread, so that a running
// batch is stopped and its files left in order instead of the process ending at once.
// One watch at a time; where the system has no such request it never fires.
class TerminationWatch : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatch(QObject *parent = nullptr);
    ~TerminationWatch() override;

signals:
    // The application is asked to end. A second request while the first is being
    // served arrives again.
    void termination_requested();

private:
    QSocketNotifier *notifier = nullptr;
};
