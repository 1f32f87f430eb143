#pragma once

// The module's root drawn offscreen in a phone-sized window, for the QML tests of step two:
// items are found by objectName among the visible ones and tapped like a finger would.

#include "fingers.h"
#include "main/ekyc_module.h"
#include "waits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace ekyc::test {

// The rows of a data function that draws on the narrowest phone, a common small one and the
// demo host's: the column "screen" (logical points).
inline void addPhoneScreens() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("320 x 640") << QSize(320, 640);
    QTest::newRow("360 x 640") << QSize(360, 640);
    QTest::newRow("390 x 844") << QSize(390, 844);
}

class QmlScene {
public:
    // Starts the module and draws its root in a window of that size; the home page stores its
    // context.
    bool start(QSize size = {390, 844}) {
        bool started = false;
        [](bool* started) -> QCoro::Task<> {
            co_await EKycModule::instance().start();
            *started = true;
        }(&started);
        if (!QTest::qWaitFor([&] { return started; }))
            return false;
        m_engine = std::make_unique<QQmlEngine>();
        QObject::connect(m_engine.get(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& list) { m_warnings += list; });
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(Qt::white);
        m_window->resize(size);
        QQmlComponent component(m_engine.get(), EKycModule::rootUrl());
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_root) {
            qWarning() << component.errorString();
            return false;
        }
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(size);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    ~QmlScene() {
        m_root.reset();
        m_window.reset();
        m_engine.reset();
        EKycModule::instance().navigator()->popUntilFirst();
    }

    Navigator& navigator() { return *EKycModule::instance().navigator(); }
    QQuickWindow* window() { return m_window.get(); }
    QQuickItem* root() { return m_root.get(); }
    // The instance QML hands out for a singleton of the module.
    QObject* singleton(const char* name) {
        return m_engine->singletonInstance<QObject*>(qmlTypeId("EKyc", 1, 0, name));
    }
    // The first QML warning met so far, empty when there was none.
    QString firstWarning() const {
        return m_warnings.isEmpty() ? QString() : m_warnings[0].toString();
    }

    // The first visible item with this objectName under `from` (the root by default).
    QQuickItem* find(const QString& name, QQuickItem* from = nullptr) {
        polish(m_root.get());
        return findIn(from ? from : m_root.get(), name);
    }

    // The visible items whose text is exactly this.
    QList<QQuickItem*> texts(const QString& text, QQuickItem* from = nullptr) {
        QList<QQuickItem*> found;
        collectTexts(from ? from : m_root.get(), text, found);
        return found;
    }

    // Scrolls the named scroll view (if any) so that the item shows; the item's centre in the
    // window.
    QPointF reveal(QQuickItem* target, const QString& scrollerName = {}) {
        polish(m_root.get());
        if (QQuickItem* scroller = scrollerName.isEmpty() ? nullptr : find(scrollerName)) {
            const QPointF inView = target->mapToItem(scroller, target->boundingRect().center());
            if (inView.y() < 0 || inView.y() > scroller->height()) {
                const qreal contentY = scroller->property("contentY").toReal();
                scroller->setProperty("contentY", qMax(0.0, contentY + inView.y() - 200));
                polish(m_root.get());
            }
        }
        return target->mapToScene(target->boundingRect().center());
    }

    // Scrolls the named scroll view (if any) so that the item shows, then taps its centre.
    void tap(QQuickItem* target, const QString& scrollerName = {}) {
        QVERIFY(target);
        const QPointF point = reveal(target, scrollerName);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point.toPoint());
    }

    // A finger's tap on `point`, beside a resting thumb when given (fingerTap()).
    void fingerTap(QPointF point, std::optional<QPointF> resting = std::nullopt) {
        test::fingerTap(m_window.get(), point, resting);
    }

    // Fingers on `points` lifted in one touch event (fingersLiftedTogether()).
    void fingersTogether(const QList<QPointF>& points) {
        test::fingersLiftedTogether(m_window.get(), points);
    }

    // A finger's drag from `from` to `to` (fingerDrag()).
    void drag(QPointF from, QPointF to) { fingerDrag(m_window.get(), from, to); }

    // Drags the named scroll view back to its start with a finger, half a view at a time, as a
    // person goes back up a page; true once it is there.
    bool dragToStart(const QString& scrollerName) {
        QQuickItem* scroller = find(scrollerName);
        if (!scroller)
            return false;
        const QRectF view =
            scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        const auto contentY = [scroller] { return scroller->property("contentY").toReal(); };
        for (int i = 0; i < 20 && contentY() > 0.5; ++i) {
            const qreal before = contentY();
            drag({view.center().x(), view.top() + view.height() / 4},
                 {view.center().x(), view.top() + view.height() * 3 / 4});
            const bool stopped =
                QTest::qWaitFor([scroller] { return !scroller->property("moving").toBool(); });
            if (!stopped || contentY() >= before)
                return false;
        }
        return contentY() <= 0.5;
    }

    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }

    // A frame drawn since the events before, and every call answered (waits.h).
    bool drawn() { return frameDrawn(m_window.get()); }
    static bool answersTaken() { return test::answersTaken(); }

private:
    // Lays out what changed since the last frame, as the next frame would.
    static void polish(QQuickItem* item) {
        item->ensurePolished();
        for (QQuickItem* child : item->childItems())
            polish(child);
    }

    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findIn(child, name))
                return found;
        }
        return nullptr;
    }

    static void collectTexts(QQuickItem* item, const QString& text, QList<QQuickItem*>& found) {
        if (!item->isVisible())
            return;
        if (item->property("text").toString() == text)
            found.append(item);
        for (QQuickItem* child : item->childItems())
            collectTexts(child, text, found);
    }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
    QList<QQmlError> m_warnings;
};

} // namespace ekyc::test
