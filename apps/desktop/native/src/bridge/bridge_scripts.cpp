#include "bridge/bridge_scripts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

namespace tomiza::host {
namespace {

QString js_string(const QString& text) {
    return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString resource_text(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// Each half is a function in a file of its own (linted like the interface's scripts), called here
// with the app's origin. A JSON string is a valid JavaScript string literal.
QString bridge_page_script(const QString& origin, bool events_allowed) {
    return QStringLiteral("(%1)(%2, %3);")
        .arg(resource_text(QStringLiteral(":/bridge/page_half.js")), js_string(origin),
             events_allowed ? QStringLiteral("true") : QStringLiteral("false"));
}

QString bridge_relay_script(const QString& origin) {
    return resource_text(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
           QStringLiteral("\n(%1)(%2);").arg(resource_text(QStringLiteral(":/bridge/relay_half.js")), js_string(origin));
}

}  // namespace tomiza::host
