// The geometry check on small scenes: each fault it knows, and scenes that are sound.
#include "layout_check.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class TestLayoutCheck : public QObject {
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
};

// Each row is a QML snippet placed inside a 200 x 300 root Item, which is also the screen
// rectangle passed to the check, plus a fragment expected in the single fault line; a row with an
// empty fragment expects no fault line at all.
void TestLayoutCheck::faults_data() {
    QTest::addColumn<QByteArray>("scene");
    // A part of the one fault line expected; empty for a sound scene.
    QTest::addColumn<QString>("fault");

    QTest::newRow("sound card") << QByteArray(
        "Rectangle { x: 10; y: 10; width: 120; height: 60; color: 'grey'\n"
        "  Text { x: 8; width: 100; wrapMode: Text.Wrap; text: 'a long line that wraps' } }")
                                << QString();
    QTest::newRow("text wider than its box")
        << QByteArray("Text { width: 40; text: 'a rather long line' }")
        << QStringLiteral("neither wraps nor elides");
    QTest::newRow("eliding text") << QByteArray(
        "Text { width: 40; elide: Text.ElideRight; text: 'a rather long line' }")
                                  << QString();
    // The rectangle spans x 150 to 250, so it runs 50 pixels past the 200-wide screen.
    QTest::newRow("off the screen") << QByteArray(
        "Rectangle { x: 150; width: 100; height: 10; color: 'red' }")
                                    << QStringLiteral("partly outside the screen");
    // The inner rectangle spans x 80 to 120 inside a painted card 100 wide, so it sticks out by
    // 20.
    QTest::newRow("out of its card") << QByteArray(
        "Rectangle { width: 100; height: 60; color: 'grey'\n"
        "  Rectangle { x: 80; width: 40; height: 10; color: 'red' } }")
                                     << QStringLiteral("lies partly outside Rectangle");
    // The content is 500 high in a clipped Flickable 100 high and scrolled by 50, so most of it is
    // cropped; that is allowed along the axis the list scrolls.
    QTest::newRow("scrolled out of a list") << QByteArray(
        "Flickable { width: 100; height: 100; clip: true; contentHeight: 500; contentY: 50\n"
        "  Rectangle { width: 100; height: 500; color: 'red' } }")
                                            << QString();
    QTest::newRow("emptied loader keeps its height")
        << QByteArray("Loader { width: 100; height: 40 }") << QStringLiteral("holds nothing");
    // The tap area covers 10 to 50 on both axes, so its centre is at (30, 30); the blue rectangle
    // is declared later, so it is drawn on top, and it spans y 20 to 80 across the full width,
    // covering that centre.
    QTest::newRow("tap area drawn over") << QByteArray(
        "Item { x: 10; y: 10; width: 40; height: 40\n"
        "  Rectangle { anchors.fill: parent; color: 'red'; MouseArea { anchors.fill: parent } } }\n"
        "Rectangle { y: 20; width: 100; height: 60; color: 'blue' }")
                                         << QStringLiteral("covered at its centre");
    // The shape reaches y 80 while the clipping item ends at 50; the software renderer does not
    // clip shapes, so this is reported.
    QTest::newRow("shape past its clip") << QByteArray(
        "Item { width: 100; height: 50; clip: true\n"
        "  Shape { y: 30; width: 50; height: 50\n"
        "    ShapePath { strokeColor: 'black'; PathLine { x: 50; y: 50 } } } }")
                                         << QStringLiteral("which clips it");
    // The zero-height Item gives the second text no room in the Column, so both texts start at the
    // same y.
    QTest::newRow("texts drawn over each other") << QByteArray(
        "Column { x: 10; width: 180\n"
        "  Text { text: 'Họ và tên' }\n"
        "  Item { width: 1; height: 0; Text { text: '01/01/1990' } } }")
                                                 << QStringLiteral("drawn over each other");
    // A plain Item does not position its children, so both wrapping texts sit at the origin with
    // no width to wrap into.
    QTest::newRow("wrapping texts without width drawn over each other") << QByteArray(
        "Item { x: 10; width: 0\n"
        "  Text { width: parent.width; wrapMode: Text.Wrap; text: 'NGUYỄN VĂN AN' }\n"
        "  Text { width: parent.width; wrapMode: Text.Wrap; text: 'Ngày sinh' } }")
                                                                        << QStringLiteral("drawn over each other");
    // The last two texts share one 180 x 60 box, but right and bottom alignment keep their letters
    // apart; only drawn letters count, not overlapping boxes.
    QTest::newRow("texts side by side and stacked") << QByteArray(
        "Row { spacing: 4; Text { text: 'Số tài khoản:' } Text { text: '0912888888' } }\n"
        "Column { y: 40; Text { text: 'Họ và tên' } Text { text: 'NGUYỄN VĂN AN' } }\n"
        "Text { y: 80; width: 180; height: 60; horizontalAlignment: Text.AlignRight\n"
        "  text: 'right' }\n"
        "Text { y: 80; width: 180; height: 60; verticalAlignment: Text.AlignBottom\n"
        "  text: 'below' }")
                                                    << QString();
    // A face frame's opening (an oval of 100 x 120 at 50, 100) that nothing may cover.
    const QByteArray frame = "Rectangle { width: 200; height: 300; color: '#40000000'\n"
                             "  readonly property rect clearOval: Qt.rect(50, 100, 100, 120) }\n";
    // The oval spans x 50 to 150 and y 100 to 220; the white rectangle spans y 70 to 110 across x
    // 60 to 140, so it covers the oval's top, and it is declared after the frame.
    QTest::newRow("drawn over an oval to keep clear")
        << frame + "Rectangle { x: 60; y: 70; width: 80; height: 40; color: 'white' }"
        << QStringLiteral("over the opening");
    // The corner nearest the oval is (65, 105); with centre (100, 160) and semi-axes 50 and 60,
    // ((65 - 100) / 50)^2 + ((105 - 160) / 60)^2 = 0.49 + 0.84 = 1.33 > 1, so it lies outside the
    // oval though inside its bounding box.
    QTest::newRow("beside an oval, inside its bounding box")
        << frame + "Rectangle { x: 40; y: 80; width: 25; height: 25; color: 'white' }" << QString();
    // The same rectangle as above, declared before the frame, is drawn under it and so breaks no
    // rule.
    QTest::newRow("drawn under an oval to keep clear")
        << "Rectangle { x: 60; y: 70; width: 80; height: 40; color: 'white' }\n" + frame
        << QString();
    // White text on the window's white background leaves its whole box a single colour in the
    // grabbed picture.
    QTest::newRow("text not drawn") << QByteArray(
        "Item { property QtObject entry: QtObject {}; width: 200; height: 300\n"
        "  Text { y: 100; text: 'invisible ink'; color: 'white' } }")
                                    << QStringLiteral("not drawn");
}

void TestLayoutCheck::faults() {
    QFETCH(QByteArray, scene);
    QFETCH(QString, fault);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The imports and the root Item of the screen's size wrap every row's snippet, so the rows
    // need only their own items.
    component.setData("import QtQuick\nimport QtQuick.Shapes\nItem { width: 200; height: 300\n" +
                          scene + "\n}",
                      QUrl(QStringLiteral("scene.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    // On a QML error, component.create() returns null, and the component's error text becomes the
    // failure message.
    QVERIFY2(root, qPrintable(component.errorString()));
    QQuickWindow window;
    // A white window colour is what makes white text invisible in the "text not drawn" row.
    window.setColor(Qt::white);
    window.resize(200, 300);
    root->setParentItem(window.contentItem());
    window.show();
    // grabWindow needs a window that has been exposed and rendered, so the test waits for that
    // before grabbing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage picture = window.grabWindow();

    // The check starts at the window's content item, so the root Item and everything under it are
    // examined in scene coordinates.
    const QStringList faults =
        ekyc::layout::check(window.contentItem(), QRectF(0, 0, 200, 300), picture);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    } else {
        // A faulty scene must give exactly one line, so one layout fault that also sets off
        // another rule fails the row.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
    }
}

QTEST_MAIN(TestLayoutCheck)
#include "tst_layout_check.moc"
