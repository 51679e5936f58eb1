// SPDX-License-Identifier: GPL-3.0-or-later
// A process of its own that runs a worker with one job for the input named as its
// argument and then waits until it is ended from outside: the test that ends it
// checks that the job's child ends with it.
#include "engine/worker/encoding_thread.h"
#include "job_builder.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString input = app.arguments().value(1);
    EncodingThread worker({Job(QStringLiteral("mp3"), input, input + QStringLiteral(".mp3"))
                               .audio(QStringLiteral("mp3"))
                               .audio_only()});
    worker.start();
    return app.exec();
}
