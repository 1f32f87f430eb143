#pragma once

#include "platform/host_bridge.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

// The example host application: answers the module's channels as a phone app would, and keeps
// what it received so that its window (and a walkthrough) can show and check it.
class DemoHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList events READ events NOTIFY eventsChanged)
    Q_PROPERTY(bool closeAsked READ closeAsked NOTIFY closeAskedChanged)
    Q_PROPERTY(QString successPayload READ successPayload NOTIFY successReceived)
    Q_PROPERTY(bool ios READ ios CONSTANT)

public:
    struct Settings {
        QJsonObject config; // the "set_config" answer, key for key
        bool ios = false;
        // A host that never answers the request for its settings.
        bool silent = false;
    };

    explicit DemoHost(Settings settings, QObject* parent = nullptr);

    QCoro::Task<QVariant> handle(QString channel, QString method, QVariant argument);

    // Every "event" call, as "<name> <argument>", oldest first.
    QStringList events() const { return m_events; }
    bool closeAsked() const { return m_closeAsked; }
    // The last "success" payload, pretty-printed when it is JSON text.
    QString successPayload() const { return m_successPayload; }
    QString successRaw() const { return m_successRaw; }
    // The last "success" argument as the module sent it.
    QVariant successArgument() const { return m_successArgument; }
    int closeRequests() const { return m_closeRequests; }
    bool ios() const { return m_settings.ios; }

    // The host's answer to a pending "close" request (its dialog's buttons).
    Q_INVOKABLE void answerClose(bool allow);

signals:
    void eventsChanged();
    void eventReceived(const QString& name, const QString& argument);
    void successReceived(const QString& payload);
    void closeAskedChanged();
    void closeAnswered(bool allow);
    // Never emitted: what a silent host's settings answer waits for.
    void settingsNeverSent();

private:
    Settings m_settings;
    QStringList m_events;
    bool m_closeAsked = false;
    int m_closeRequests = 0;
    QString m_successPayload;
    QString m_successRaw;
    QVariant m_successArgument;
};
