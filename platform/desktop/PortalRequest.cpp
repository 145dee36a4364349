/*
 * Makes a portal's asynchronous request look like a plain blocking call. PortalRequest subscribes
 * to the request object's Response signal, makes the D-Bus call, then runs a nested event loop
 * until PortalAnswer has received the signal or time runs out. The order matters: listening starts
 * before the call, on a path worked out from the bus name and a fresh token. Each failure ends in
 * false with a reason in answer->why.
 */
#include "platform/desktop/PortalRequest.h"

#include "platform/gdi/GuiApplication.h"

#include <QtCore/QEventLoop>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>

#include <unistd.h>

#include <atomic>

namespace vsdesk {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalObject = QStringLiteral("/org/freedesktop/portal/desktop");

namespace {

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The first request may wait on the desktop's permission question, which a
// person reads before answering.
constexpr int kAnswerMs = 60000;
// Limits only the method's own reply, which hands back the request's handle; the person's decision
// comes later, under kAnswerMs.
constexpr int kCallMs = 10000;

// The answer to one request: a portal reports on the request's own object.
class PortalAnswer : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    // Starts as a refusal, so an answer not yet filled in cannot read as success, which is 0.
    uint code = 2;
    QVariantMap results;

signals:
    void Arrived();

public slots:
    // The values are stored before Arrived is emitted, because the signal ends the waiting loop
    // and the waiter then reads them.
    void Response(uint response, const QVariantMap& values)
    {
        answered = true;
        code = response;
        results = values;
        emit Arrived();
    }
};

// The slot is found by its signature at run time, so the text in SLOT must match Response.
// StopListening has to name the same path and slot to undo this.
bool Listen(QDBusConnection& bus, const QString& path, PortalAnswer* answer)
{
    return bus.connect(kPortalService, path, kRequest, QStringLiteral("Response"), answer,
                       SLOT(Response(uint, QVariantMap)));
}

void StopListening(QDBusConnection& bus, const QString& path, PortalAnswer* answer)
{
    bus.disconnect(kPortalService, path, kRequest, QStringLiteral("Response"), answer,
                   SLOT(Response(uint, QVariantMap)));
}

// Groups the errors that mean nobody answers for the portal, a call that timed out included, so
// the person reads one plain sentence and not a D-Bus error.
bool IsMissingService(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The process id separates programs and the atomic counter separates calls, also across threads:
// in process 4321 the first token ends in 4321_1. Only letters, digits and underscores are used,
// as the token becomes part of an object path.
QString PortalToken()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("vistrel%1_%2").arg(getpid()).arg(++counter);
}

bool PortalRequest(QDBusConnection& bus, const QString& interface, const QString& method, QVariantList arguments,
                   QVariantMap options, const QString& service, PortalAnswerData* answer)
{
    auto refuse = [&](const QString& why) {
        answer->why = why;
        return false;
    };
    // The answer comes as a signal, delivered through the toolkit's events.
    VsEnsureGuiApplication();
    if (!bus.isConnected()) return refuse(QStringLiteral("no D-Bus session bus is running"));

    // The request's object path is known before the call, so its answer
    // cannot arrive before we listen for it.
    const QString token = PortalToken();
    // The bus name loses its colon and its dots, which object paths do not allow: ":1.42" becomes
    // "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalAnswer response;
    Listen(bus, path, &response);

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalObject, interface, method);
    // The token goes in before the options are appended, since the list keeps a copy; the options
    // are the method's last argument.
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        StopListening(bus, path, &response);
        const QDBusError error(reply);
        if (IsMissingService(error))
            return refuse(QStringLiteral("the desktop's %1 portal is not running or not available").arg(service));
        return refuse(error.message().isEmpty() ? error.name() : error.message());
    }
    // Portals older than request tokens answer on a path of their own.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != path) {
        StopListening(bus, path, &response);
        path = handle;
        Listen(bus, path, &response);
    }
    // An answer that is already here must skip the loop: Arrived would not come again, and the
    // wait would last the full minute. The timer has the loop as its context, so it goes away with
    // it.
    if (!response.answered) {
        QEventLoop loop;
        QObject::connect(&response, &PortalAnswer::Arrived, &loop, &QEventLoop::quit);
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        // Only the answer is awaited: a click meanwhile must not start anything.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    StopListening(bus, path, &response);
    if (!response.answered) {
        // Tells the portal to drop the request nobody waits for any more, without waiting for a
        // reply.
        bus.call(QDBusMessage::createMethodCall(kPortalService, path, kRequest, QStringLiteral("Close")),
                 QDBus::NoBlock);
        return refuse(QStringLiteral("the desktop gave no answer within a minute"));
    }
    if (response.code == 1) return refuse(QStringLiteral("the request was cancelled"));
    if (response.code != 0) return refuse(QStringLiteral("the desktop did not allow it"));
    answer->results = response.results;
    return true;
}

}  // namespace vsdesk

#include "PortalRequest.moc"
