// SPDX-License-Identifier: GPL-3.0-or-later
// A toolkit plugin for tests of the real executable, which has no options of its
// own and can only be told to start a batch through its window. Loaded with the
// toolkit's standard option "-plugin tarnwhistle_batch_starter:<file>" (the plugin
// directory on QT_PLUGIN_PATH), it waits for the main window to be shown, puts
// <file> in its file list and presses "Start Encoding", as a user would.
// It knows the window only by the objectNames of its controls.

#include <QApplication>
#include <QGenericPlugin>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class BatchStarter : public QObject
{
public:
    explicit BatchStarter(const QString &file) : input(file)
    {
        connect(&poll, &QTimer::timeout, this, [this] { try_start(); });
        poll.start(50);
    }

private:
    void try_start()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || qstrcmp(top->metaObject()->className(), "EncoderWindow") != 0)
                continue;
            auto *files = top->findChild<QListWidget *>(QStringLiteral("file_list"));
            auto *start = top->findChild<QPushButton *>(QStringLiteral("encode_btn"));
            if (!files || !start)
                continue;
            poll.stop();
            files->addItem(input);
            start->click();
            return;
        }
    }

    QString input;
    QTimer poll;
};

} // namespace

class BatchStarterPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "batch_starter_plugin.json")

public:
    QObject *create(const QString &key, const QString &argument) override
    {
        if (key.compare(QLatin1String("tarnwhistle_batch_starter"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new BatchStarter(argument);
    }
};

#include "batch_starter_plugin.moc"
