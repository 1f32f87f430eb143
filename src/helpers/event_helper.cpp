/*
 * Builds the event argument as JSON text of the form {"dataArray": [{"key": "value"}, ...]}, hands
 * it to the host's "event" method without waiting for an answer, and prints it to the console
 * after a "LOG_EVENT" line. Each register method builds the text once, so the host and the console
 * get the same string, and any failure of the host call is swallowed.
 */
#include "helpers/event_helper.h"

#include "helpers/console.h"
#include "platform/host_bridge.h"

namespace ekyc {

namespace {

// Quotes, backslashes and control characters would break the host's JSON; everything else
// (Vietnamese letters included) goes in as it is.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Parameters are taken by value because a coroutine keeps its parameters in its frame, and
// references would dangle once the caller's strings go away while the call is still running.
QCoro::Task<> send(QString event, QString argument) {
    try {
        co_await HostBridge::current().invokeMethod(QStringLiteral("event"), event, argument);
    } catch (...) {
        // The host's answer, or its failure, means nothing to the module.
    }
}

void sendDetached(const QString& event, const QString& argument) {
    try {
        // Dropping the task detaches it: the call goes on without the sender waiting.
        send(event, argument);
    } catch (...) {
    }
}

void printEvent(const QString& argument) {
    Console::print(QStringLiteral("LOG_EVENT"));
    Console::print(argument);
}

} // namespace

QString EventHelper::emptyText() {
    return QStringLiteral("{\"dataArray\": []}");
}

QString EventHelper::pairText(const QString& key, const QString& value) {
    return QStringLiteral("{\"dataArray\": [{\"") + escaped(key) + QStringLiteral("\": \"") +
           escaped(value) + QStringLiteral("\"}]}");
}

QString EventHelper::listText(const QList<EventKeyValue>& data) {
    QString text = QStringLiteral("{\"dataArray\": [");
    for (qsizetype i = 0; i < data.size(); ++i) {
        // The comma goes only between items, so an empty list gives {"dataArray": []}, the same
        // text as emptyText().
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral("{\"") + escaped(data[i].key) + QStringLiteral("\": \"") +
                escaped(data[i].value) + QStringLiteral("\"}");
    }
    return text + QStringLiteral("]}");
}

void EventHelper::registerEventOnly(const QString& event) {
    const QString argument = emptyText();
    sendDetached(event, argument);
    printEvent(argument);
}

void EventHelper::registerEvent(const QString& event, const QString& key, const QString& value) {
    // An empty key or an empty value sends the empty list instead of a pair, so registerEvent("x",
    // "", "v") sends {"dataArray": []}.
    const QString argument = key.isEmpty() || value.isEmpty() ? emptyText() : pairText(key, value);
    sendDetached(event, argument);
    printEvent(argument);
}

void EventHelper::registerEvents(const QString& event, const QList<EventKeyValue>& data) {
    const QString argument = listText(data);
    printEvent(argument);
    sendDetached(event, argument);
}

} // namespace ekyc
