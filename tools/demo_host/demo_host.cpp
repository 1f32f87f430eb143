#include "demo_host.h"

#include <QJsonDocument>
#include <QTextStream>

DemoHost::DemoHost(Settings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings)) {}

QCoro::Task<QVariant> DemoHost::handle(QString channel, QString method, QVariant argument) {
    QTextStream out(stdout);
    if (channel == QLatin1String("config") && method == QLatin1String("set_config"))
        co_return QString::fromUtf8(
            QJsonDocument(m_settings.config).toJson(QJsonDocument::Compact));
    if (channel == QLatin1String("event")) {
        out << "[host] event " << method << ' ' << argument.toString() << Qt::endl;
        emit eventReceived(method, argument.toString());
        co_return QVariant();
    }
    if (channel == QLatin1String("close")) {
        out << "[host] close requested" << Qt::endl;
        co_return QStringLiteral("true");
    }
    if (channel == QLatin1String("success")) {
        const QString payload = argument.toMap().value(QStringLiteral("data")).toString();
        out << "[host] success " << payload << Qt::endl;
        emit successReceived(payload);
        co_return QVariant();
    }
    throw ekyc::HostChannelError(
        QStringLiteral("The demo host does not handle %1/%2").arg(channel, method).toStdString());
}
