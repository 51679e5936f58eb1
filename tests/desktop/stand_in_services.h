// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stand-ins for the desktop's services, each on a connection of its own to a private
// bus, in the test's own process: a login manager that hands out the read-locked end
// of a pipe and sees when its other end is closed, a desktop portal, a screen saver
// service and a notification server, each recording what it was asked; and a listener
// for the launcher-entry signal. They answer on the thread that made them, from its
// event loop.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

// Base of the stand-ins: a connection of its own to the bus at `address`.
class StandIn : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    explicit StandIn(const QByteArray &address);
    // Gives up its name and leaves the bus.
    ~StandIn() override;

    // True once the service's name is owned and its object served.
    bool ready() const { return serving; }

    // Calls kept unanswered (by the stand-ins told to answer late).
    int held_calls() const { return int(held.size()); }
    // Answers every call kept so far.
    void answer_held_calls();

protected:
    // Owns `service` and serves this object's public slots at `path`.
    void serve(const QString &service, const QString &path);
    // Keeps the call being served unanswered; answer_held_calls() answers it with what
    // `reply` makes then.
    void hold(std::function<QVariant()> reply);

    const QString connection_name;
    QDBusConnection bus;

private:
    QString service_name;
    bool serving = false;
    QList<QPair<QDBusMessage, std::function<QVariant()>>> held;
};

class StandInLoginManager : public StandIn
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Lock: hands out a descriptor. Refuse: answers with an error. Late: hands it out
    // only at answer_held_calls().
    enum class Answer { Lock, Refuse, Late };

    StandInLoginManager(const QByteArray &address, Answer answer = Answer::Lock);
    ~StandInLoginManager() override;

    struct Call {
        QString what, who, why, mode;
    };
    QList<Call> calls;

    int locks_handed_out() const { return int(locks.size()); }
    int locks_closed() const;
    int locks_open() const { return locks_handed_out() - locks_closed(); }
    bool lock_closed(int index) const { return locks.at(size_t(index))->closed; }
    // The pipe of lock `index`, as /proc/<pid>/fd shows it: "pipe:[<inode>]".
    QString lock_link(int index) const;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode);

private:
    QDBusUnixFileDescriptor new_lock();

    struct Lock {
        int fd = -1;
        ino_t inode = 0;
        bool closed = false;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    const Answer answer;
    std::vector<std::unique_ptr<Lock>> locks;
};

class StandInPortal : public StandIn
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    // Accept: the request stands until closed. Refuse: the request answers Response 2
    // right after the call's reply, as a portal does whose back end says no. Late:
    // accepts only at answer_held_calls().
    enum class Answer { Accept, Refuse, Late };

    StandInPortal(const QByteArray &address, Answer answer = Answer::Accept);

    struct Call {
        QString window;
        uint flags = 0;
        QVariantMap options;
        QString request;
    };
    QList<Call> calls;
    QStringList closed;

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options);

private:
    QDBusObjectPath open_request(const QString &path);

    const Answer answer;
};

// One request of the portal, served at its own path until it is closed.
class StandInRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    StandInRequest(QDBusConnection bus, const QString &path, QStringList *closed, QObject *parent);

public slots:
    void Close();

private:
    QDBusConnection bus;
    const QString path;
    QStringList *closed;
};

class StandInScreenSaver : public StandIn
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Served at `path`: /org/freedesktop/ScreenSaver, or /ScreenSaver as some are;
    // `late`: answers only at answer_held_calls().
    StandInScreenSaver(const QByteArray &address, const QString &path, bool late = false);

    struct Call {
        QString application, reason;
        uint cookie = 0;
    };
    QList<Call> calls;
    QList<uint> released;

public slots:
    uint Inhibit(const QString &application_name, const QString &reason_for_inhibit);
    void UnInhibit(uint cookie);

private:
    const bool late;
};

class StandInNotifications : public StandIn
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit StandInNotifications(const QByteArray &address);

    struct Notice {
        QString app_name, app_icon, summary, body;
        uint replaces_id = 0;
        QStringList actions;
        QVariantMap hints;
        int expire_timeout = 0;
    };
    QList<Notice> notices;

public slots:
    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expire_timeout);
};

class StandInFileManager : public StandIn
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit StandInFileManager(const QByteArray &address);

    // The URIs of every ShowItems call, one list per call, and its start-up ids.
    QList<QStringList> shown;
    QStringList startup_ids;

public slots:
    void ShowItems(const QStringList &uris, const QString &startup_id);
};

// Records every launcher-entry update on the bus, from any sender and path.
class LauncherListener : public StandIn
{
    Q_OBJECT

public:
    explicit LauncherListener(const QByteArray &address);

    struct Update {
        QString path, uri;
        QVariantMap properties;
        double progress() const { return properties.value(QStringLiteral("progress")).toDouble(); }
        qint64 count() const { return properties.value(QStringLiteral("count")).toLongLong(); }
        bool progress_visible() const { return properties.value(QStringLiteral("progress-visible")).toBool(); }
        bool count_visible() const { return properties.value(QStringLiteral("count-visible")).toBool(); }
    };
    QList<Update> updates;

private slots:
    void on_update(const QString &uri, const QVariantMap &properties, const QDBusMessage &message);
};
