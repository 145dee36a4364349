#pragma once
// One request to the desktop portal: a method that answers on a request
// object of its own with a response code and results. Shared by the
// portal's services the program uses (Screenshot, ScreenCast).

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <QtDBus/QDBusConnection>

namespace vsdesk {

extern const QString kPortalService;
extern const QString kPortalObject;

struct PortalAnswerData {
    QVariantMap results;
    // Set when the request failed: why, in words for
    // CScreenSnapshot::RefusalText ("No screenshot was taken: ").
    QString why;
};

// Calls interface.method(arguments..., options) with a handle token added to
// the options and waits for the answer, up to a minute (the desktop may ask
// the person first), while only the answer is awaited. service names the
// portal's service in the text given when it is not running
// ("screenshot", "screen cast"). True with the results on a response of 0.
bool PortalRequest(QDBusConnection& bus, const QString& interface, const QString& method, QVariantList arguments,
                   QVariantMap options, const QString& service, PortalAnswerData* answer);

// A token unique in this process for handle_token and session_handle_token.
QString PortalToken();

}  // namespace vsdesk
