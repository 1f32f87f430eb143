#pragma once

#include <QList>
#include <QString>

namespace ekyc {

struct EventKeyValue {
    QString key;
    QString value;
};

// Hands analytics events to the host on channel "event"; never waits, never fails.
class EventHelper {
public:
    static void registerEventOnly(const QString& event);
    static void registerEvent(const QString& event, const QString& key, const QString& value);
    static void registerEvents(const QString& event, const QList<EventKeyValue>& data);

    // The argument texts, exposed for tests and for the demo host's event list.
    static QString emptyText();
    static QString pairText(const QString& key, const QString& value);
    static QString listText(const QList<EventKeyValue>& data);
};

} // namespace ekyc
