// SPDX-License-Identifier: GPL-3.0-or-later
#include "stand_in_services.h"

#include <QDBusConnectionInterface>
#include <QDBusError>

#include <atomic>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString next_connection_name()
{
    static std::atomic<int> count{0};
    return QStringLiteral("stand-in-%1").arg(++count);
}

// A call to the bus itself: once it is answered, everything this connection sent
// before it (a match rule, a name) has been taken in by the bus.
void round_trip(const QDBusConnection &bus)
{
    // The call blocks until the bus replies; the reply itself is of no interest.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

} // namespace

StandIn::StandIn(const QByteArray &address)
    : connection_name(next_connection_name()),
      bus(QDBusConnection::connectToBus(QString::fromLocal8Bit(address), connection_name))
{
}

// The name is given up first, and the bus has taken that in when the call returns,
// so the next stand-in of the same service can take it at once.
StandIn::~StandIn()
{
    if (serving)
        bus.unregisterService(service_name);
    QDBusConnection::disconnectFromBus(connection_name);
}

void StandIn::serve(const QString &service, const QString &path)
{
    service_name = service;
    // The object is registered before the name is taken, so a client that sees the name finds the
    // object there. The first step that fails skips the rest and leaves ready() false.
    serving = bus.isConnected() && bus.registerObject(path, this, QDBusConnection::ExportAllSlots)
              && bus.registerService(service);
}

// Works only inside a slot that is being called over D-Bus, as message() is that call. The delayed
// reply makes QtDBus drop whatever the slot returns.
void StandIn::hold(std::function<QVariant()> reply)
{
    setDelayedReply(true);
    held.append({message(), std::move(reply)});
}

void StandIn::answer_held_calls()
{
    // The list is emptied before the first answer, so the same call is never answered twice. Each
    // reply() runs only now, which is why a late lock or portal request does not exist until this
    // point.
    const auto calls = std::exchange(held, {});
    for (const auto &[call, reply] : calls)
        bus.send(call.createReply(reply()));
}

// --- login manager

StandInLoginManager::StandInLoginManager(const QByteArray &address, Answer answer) : StandIn(address), answer(answer)
{
    serve(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"));
}

StandInLoginManager::~StandInLoginManager()
{
    // A closed lock gave up its descriptor when its pipe ended. Its number may belong to another
    // file by now, so it must not be closed again.
    for (const auto &lock : locks) {
        if (!lock->closed)
            ::close(lock->fd);
    }
}

// A lock turns closed only in its notifier's handler, so the count moves only after this thread's
// event loop has run.
int StandInLoginManager::locks_closed() const
{
    int n = 0;
    for (const auto &lock : locks)
        n += lock->closed ? 1 : 0;
    return n;
}

QString StandInLoginManager::lock_link(int index) const
{
    // Both ends of a pipe share one inode, so the read end's number also identifies the end the
    // caller holds: inode 81234 gives "pipe:[81234]". An index out of range throws.
    return QStringLiteral("pipe:[%1]").arg(quint64(locks.at(size_t(index))->inode));
}

QDBusUnixFileDescriptor StandInLoginManager::Inhibit(const QString &what, const QString &who, const QString &why,
                                                     const QString &mode)
{
    // Recorded before the answer is chosen, so refused and late calls are listed too.
    calls.append({what, who, why, mode});
    switch (answer) {
    case Answer::Lock:
        return new_lock();
    case Answer::Refuse:
        // The error is the reply; the empty descriptor returned after it is not sent.
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
        return {};
    case Answer::Late:
        hold([this] { return QVariant::fromValue(new_lock()); });
        return {};
    }
    return {};
}

// The caller gets the write end of a pipe; this side keeps the read end and sees the
// end of the file once every copy of the write end is closed.
QDBusUnixFileDescriptor StandInLoginManager::new_lock()
{
    int ends[2];
    // Close-on-exec keeps programs started later by this process from inheriting a write end,
    // which would hold back the end of the file.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    auto lock = std::make_unique<Lock>();
    lock->fd = ends[0];
    struct stat info {};
    if (::fstat(ends[0], &info) == 0)
        lock->inode = info.st_ino;
    lock->notifier = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    // The handler can keep this plain pointer: the vector owns the lock through a unique_ptr, so
    // growing moves the pointer and not the lock.
    Lock *watched = lock.get();
    connect(lock->notifier.get(), &QSocketNotifier::activated, this, [watched] {
        char byte;
        // A byte written by the holder is swallowed and the lock stays open; only the end of the
        // file or a read error goes on.
        if (::read(watched->fd, &byte, 1) > 0)
            return;
        // The end of a file stays readable, so an enabled notifier would fire again and again, and
        // on a descriptor closed in the next step.
        watched->notifier->setEnabled(false);
        ::close(watched->fd);
        watched->closed = true;
    });
    locks.push_back(std::move(lock));
    // QDBusUnixFileDescriptor duplicates the descriptor. The original has to be closed here, or
    // this process would itself keep the pipe open and the lock would never be seen as closed.
    QDBusUnixFileDescriptor handed(ends[1]);
    ::close(ends[1]);
    return handed;
}

// --- portal

StandInPortal::StandInPortal(const QByteArray &address, Answer answer) : StandIn(address), answer(answer)
{
    serve(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"));
}

QDBusObjectPath StandInPortal::Inhibit(const QString &window, uint flags, const QVariantMap &options)
{
    // The request's path, made as the portal makes it from the caller and its token.
    QString sender = message().service().mid(1);
    // For example, caller ":1.42" with token "t1" becomes "1_42" and the path ends in
    // "/request/1_42/t1".
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
                         + options.value(QStringLiteral("handle_token")).toString();
    calls.append({window, flags, options, path});
    if (answer == Answer::Accept)
        return open_request(path);
    if (answer == Answer::Late) {
        hold([this, path] { return QVariant::fromValue(open_request(path)); });
        return {};
    }
    // The reply is sent by hand because QtDBus would send it only after this slot returns, behind
    // the Response signal. No request object is registered in this case.
    setDelayedReply(true);
    bus.send(message().createReply(QVariant::fromValue(QDBusObjectPath(path))));
    QDBusMessage response =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << uint(2) << QVariantMap();
    bus.send(response);
    return {};
}

QDBusObjectPath StandInPortal::open_request(const QString &path)
{
    // The request is a child of the portal, so one that is never closed goes with it, and the list
    // it points to outlasts its use.
    auto *request = new StandInRequest(bus, path, &closed, this);
    bus.registerObject(path, request, QDBusConnection::ExportAllSlots);
    return QDBusObjectPath(path);
}

StandInRequest::StandInRequest(QDBusConnection bus, const QString &path, QStringList *closed, QObject *parent)
    : QObject(parent), bus(bus), path(path), closed(closed)
{
}

void StandInRequest::Close()
{
    // The path is unregistered at once, so a second Close finds no object and is not recorded.
    // Deletion waits for the event loop because this slot is still running on the object.
    closed->append(path);
    bus.unregisterObject(path);
    deleteLater();
}

// --- screen saver

StandInScreenSaver::StandInScreenSaver(const QByteArray &address, const QString &path, bool late)
    : StandIn(address), late(late)
{
    serve(QStringLiteral("org.freedesktop.ScreenSaver"), path);
}

uint StandInScreenSaver::Inhibit(const QString &application_name, const QString &reason_for_inhibit)
{
    // Taken before the call is appended: the first call gets 4000, the second 4001.
    const uint cookie = 4000 + uint(calls.size());
    calls.append({application_name, reason_for_inhibit, cookie});
    // The cookie is captured, so the late answer carries the number recorded above, and the value
    // returned below is dropped.
    if (late)
        hold([cookie] { return QVariant(cookie); });
    return cookie;
}

void StandInScreenSaver::UnInhibit(uint cookie)
{
    // Not checked against the cookies given out, so unknown and repeated ones show up as well.
    released.append(cookie);
}

// --- notifications

StandInNotifications::StandInNotifications(const QByteArray &address) : StandIn(address)
{
    serve(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"));
}

uint StandInNotifications::Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                                  const QString &summary, const QString &body, const QStringList &actions,
                                  const QVariantMap &hints, int expire_timeout)
{
    notices.append({app_name, app_icon, summary, body, replaces_id, actions, hints, expire_timeout});
    // The size after appending is the id, so ids start at 1 and 0 is never given out. replaces_id
    // is only recorded.
    return uint(notices.size());
}

// --- file manager

StandInFileManager::StandInFileManager(const QByteArray &address) : StandIn(address)
{
    serve(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"));
}

void StandInFileManager::ShowItems(const QStringList &uris, const QString &startup_id)
{
    // Both lists grow together, so one index finds a call's URIs and its start-up id.
    shown.append(uris);
    startup_ids.append(startup_id);
}

// --- launcher entry

LauncherListener::LauncherListener(const QByteArray &address) : StandIn(address)
{
    // The empty service and path match any sender and object. Nothing is served here, so ready()
    // stays false for a listener.
    bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                this, SLOT(on_update(QString, QVariantMap, QDBusMessage)));
    // Once this returns the bus knows the match rule, so an update sent after construction is not
    // missed.
    round_trip(bus);
}

void LauncherListener::on_update(const QString &uri, const QVariantMap &properties, const QDBusMessage &message)
{
    // The object path is not among the signal's arguments, so it is read from the message.
    updates.append({message.path(), uri, properties});
}
