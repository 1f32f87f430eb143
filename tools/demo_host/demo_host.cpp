/*
 * Answers the module's host channels and keeps what arrived for the window and the walkthrough.
 * handle dispatches on the channel name. "config"/"set_config" returns the settings as compact
 * JSON text, or stays suspended forever for a silent host. "event" records and signals each call.
 * "close" answers "true" at once on Android; on iOS it raises closeAsked and suspends until
 * answerClose emits closeAnswered. "success" stores the argument, its raw data text and a
 * pretty-printed copy. Any other channel/method pair throws HostChannelError.
 */
#include "demo_host.h"

#include "helpers/console.h"
#include <QCoroSignal>
#include <QJsonDocument>

namespace {

// The result's "data" is itself JSON text: it is shown as the object it holds.
QString prettyJson(const QString& text) {
    // Text that is not a JSON object comes back unchanged, so a plain-text payload still shows.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return text;
    QJsonObject object = document.object();
    // Only a "data" string that itself parses to an object is replaced. For example
    // {"status":"SUCCESS","data":"{\"a\":1}"} prints with data as a nested object {"a": 1}.
    const QJsonDocument inner =
        QJsonDocument::fromJson(object.value(QStringLiteral("data")).toString().toUtf8());
    if (inner.isObject())
        object.insert(QStringLiteral("data"), inner.object());
    // trimmed drops the newline that indented output ends with, so splitting into console lines
    // gives no empty last line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).trimmed();
}

// The "data" text of a channel argument ({"data": text}), or the argument itself as text.
QString dataOf(const QVariant& argument) {
    const QVariantMap map = argument.toMap();
    if (map.contains(QStringLiteral("data")))
        return map.value(QStringLiteral("data")).toString();
    return argument.toString();
}

} // namespace

DemoHost::DemoHost(Settings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings)) {}

void DemoHost::answerClose(bool allow) {
    // Without a pending request the call does nothing, so a stray button press emits no
    // closeAnswered.
    if (!m_closeAsked)
        return;
    // The flag is cleared and announced before closeAnswered resumes the waiting request, so the
    // dialog is already down when the answer returns.
    m_closeAsked = false;
    emit closeAskedChanged();
    emit closeAnswered(allow);
}

QCoro::Task<QVariant> DemoHost::handle(QString channel, QString method, QVariant argument) {
    if (channel == QLatin1String("config") && method == QLatin1String("set_config")) {
        ekyc::Console::print(QStringLiteral("[host] config requested"));
        if (m_settings.silent) {
            ekyc::Console::print(QStringLiteral("[host] the settings are never sent"));
            // settingsNeverSent is never emitted, so this await never resumes and the module's
            // request stays unanswered.
            co_await qCoro(this, &DemoHost::settingsNeverSent);
        }
        co_return QString::fromUtf8(
            QJsonDocument(m_settings.config).toJson(QJsonDocument::Compact));
    }
    if (channel == QLatin1String("event")) {
        const QString text = argument.toString();
        ekyc::Console::print(QStringLiteral("[host] event ") + method + QLatin1Char(' ') + text);
        m_events.append(method + QLatin1Char(' ') + text);
        emit eventsChanged();
        emit eventReceived(method, text);
        co_return QVariant();
    }
    if (channel == QLatin1String("close")) {
        // Counted on either platform, including requests answered at once.
        ++m_closeRequests;
        ekyc::Console::print(QStringLiteral("[host] close requested ") + dataOf(argument));
        if (!m_settings.ios) {
            // The module asks only on iOS; an Android host lets it go.
            co_return QStringLiteral("true");
        }
        m_closeAsked = true;
        emit closeAskedChanged();
        // The coroutine resumes with the bool that answerClose passed to closeAnswered.
        const bool allow = co_await qCoro(this, &DemoHost::closeAnswered);
        ekyc::Console::print(allow ? QStringLiteral("[host] close allowed")
                                   : QStringLiteral("[host] close refused"));
        co_return allow ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (channel == QLatin1String("success")) {
        m_successArgument = argument;
        m_successRaw = dataOf(argument);
        m_successPayload = prettyJson(m_successRaw);
        ekyc::Console::printLines(QStringList(QStringLiteral("[host] success")) +
                                  m_successPayload.split(QLatin1Char('\n')));
        emit successReceived(m_successPayload);
        co_return QVariant();
    }
    // Also reached by "config" with any method other than "set_config".
    throw ekyc::HostChannelError(
        QStringLiteral("The demo host does not handle %1/%2").arg(channel, method).toStdString());
}
