#pragma once

// An entry of the page stack drawn in a phone-sized window of its own, for the QML tests that
// drive a page through its state: items found by objectName, tapped like a finger would.

#include "platform/navigator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace ekyc::test {

// Draws the top entry of the page stack the way the shell's loader does: the entry, its state
// and every key of its properties handed to the page.
class DrawnEntry {
public:
    explicit DrawnEntry(NavigatorEntry* entry, QSize screen = {390, 844}) {
        QVariantMap initial = entry->properties();
        initial.insert(QStringLiteral("entry"), QVariant::fromValue<QObject*>(entry));
        initial.insert(QStringLiteral("pageState"), QVariant::fromValue(entry->state()));
        QQmlComponent component(&m_engine, QUrl(entry->component()));
        m_page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
        if (!m_page) {
            qWarning().noquote() << component.errorString();
            return;
        }
        m_window.resize(screen);
        m_page->setParentItem(m_window.contentItem());
        m_page->setSize(screen);
        m_window.show();
        QCoreApplication::processEvents();
    }

    QQuickItem* page() const { return m_page.get(); }
    QQuickWindow* window() { return &m_window; }
    QRectF onScreen(const QString& objectName) const {
        QQuickItem* item = find(objectName);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    // Scrolls the page that holds the item to its end, as far as it scrolls.
    void scrollToEnd(const QString& objectName) {
        QQuickItem* scroll = find(objectName);
        while (scroll && !scroll->inherits("QQuickFlickable"))
            scroll = scroll->parentItem();
        if (!scroll)
            return;
        scroll->setProperty("contentY", qMax<qreal>(0, scroll->property("contentHeight").toReal() -
                                                           scroll->height()));
        QCoreApplication::processEvents();
    }
    QQuickItem* find(const QString& objectName) const { return find(m_page.get(), objectName); }
    bool shows(const QString& objectName) const {
        QQuickItem* item = find(objectName);
        return item && item->isVisible();
    }
    QString text(const QString& objectName) const {
        QQuickItem* item = find(objectName);
        return item ? item->property("text").toString() : QString();
    }
    void tap(const QString& objectName) {
        QQuickItem* item = find(objectName);
        QVERIFY2(item, qPrintable(objectName));
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
        QCoreApplication::processEvents();
    }

private:
    static QQuickItem* find(QQuickItem* from, const QString& objectName) {
        if (!from || from->objectName() == objectName)
            return from;
        const auto children = from->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* hit = find(child, objectName))
                return hit;
        }
        return nullptr;
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
};

} // namespace ekyc::test
