#pragma once

#include "platform/host_bridge.h"

#include <QJsonObject>
#include <QObject>

// The example host application: answers the module's channels as a phone app would.
class DemoHost : public QObject {
    Q_OBJECT

public:
    struct Settings {
        QJsonObject config; // the "set_config" answer, key for key
        bool ios = false;
    };

    explicit DemoHost(Settings settings, QObject* parent = nullptr);

    QCoro::Task<QVariant> handle(QString channel, QString method, QVariant argument);

signals:
    void eventReceived(const QString& name, const QString& argument);
    void successReceived(const QString& payload);

private:
    Settings m_settings;
};
