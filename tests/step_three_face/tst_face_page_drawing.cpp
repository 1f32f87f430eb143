// The face page drawn at the screen sizes of phones, at the device pixel ratio the test runs
// with (ctest runs it at whole and fractional ratios): the veil over an empty preview and over
// a filmed one is one shade from the top of the screen to its bottom, the message bubble and
// the close icon leave the face frame's opening clear, the close icon shows whole and takes
// taps, and the camera switch shows on the dark band.
#include "layout_check.h"
#include "main/app_scope.h"
#include "qml_scene.h"
#include "step_three/liveness_pages.h"
#include "test_module.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;
using namespace ekyc::test;

class TestFacePageDrawing : public QObject {
    Q_OBJECT

private slots:
    void page_data();
    void page();
    void filmedPage_data() { page_data(); }
    void filmedPage();
};

namespace {

// Every pixel down both edges of the screen is the shade of the first: "" or the first one
// that is not.
QString unevenEdge(const QImage& picture, qreal ratio, QSize screen) {
    const int width = int(screen.width() * ratio);
    const int height = int(screen.height() * ratio);
    const QRgb shade = picture.pixel(1, 0);
    for (const int x : {1, width - 2}) {
        for (int y = 0; y < height; ++y) {
            const QRgb pixel = picture.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(shade)) > 2 ||
                std::abs(qGreen(pixel) - qGreen(shade)) > 2 ||
                std::abs(qBlue(pixel) - qBlue(shade)) > 2)
                return QStringLiteral("at ratio %1 the veil is %2 at %3, %4 (%5 from the top), "
                                      "%6 above it")
                    .arg(ratio)
                    .arg(pixel, 8, 16)
                    .arg(x)
                    .arg(y)
                    .arg(y / ratio)
                    .arg(shade, 8, 16);
        }
    }
    return {};
}

} // namespace

void TestFacePageDrawing::page_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("roomAtItsPlace"); // the bubble fits above the opening at 88
    QTest::newRow("320 x 640") << QSize(320, 640) << false;
    QTest::newRow("360 x 640") << QSize(360, 640) << false;
    QTest::newRow("390 x 844") << QSize(390, 844) << true;
    QTest::newRow("412 x 915") << QSize(412, 915) << true;
    QTest::newRow("430 x 932") << QSize(430, 932) << true;
}

void TestFacePageDrawing::page() {
    QFETCH(QSize, screen);
    QFETCH(bool, roomAtItsPlace);
    TestModule module;
    module.platform().setScreenSize(screen);
    AppScope::instance().reset();
    {
        QmlScene scene;
        QVERIFY(scene.start(screen));
        // No camera: the preview stays empty, so the veil lies over the white window.
        NavigatorEntry* entry = openLivenessPage(scene.navigator(), {});
        module.advance(700);
        QTRY_VERIFY(scene.find(QStringLiteral("ekycRoot"))->property("settled").toBool());
        const QImage picture = scene.window()->grabWindow();
        const qreal ratio = scene.window()->effectiveDevicePixelRatio();
        QCOMPARE(picture.width(), qRound(screen.width() * ratio));

        // Down both edges of the screen, clear of everything drawn over the veil. A screen
        // whose size in pixels is not whole ends in a row (or column) it covers in part.
        QVERIFY2(qGray(picture.pixel(1, 0)) < 128,
                 qPrintable(QString::number(picture.pixel(1, 0), 16)));
        const QString uneven = unevenEdge(picture, ratio, screen);
        QVERIFY2(uneven.isEmpty(), qPrintable(uneven));

        // Nothing covers the face frame's opening; every tap area shows.
        const QStringList faults = layout::check(scene.window()->contentItem(),
                                                 QRectF(QPointF(), QSizeF(screen)), picture);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        QQuickItem* bubble = scene.find(QStringLiteral("messageBubble"));
        QVERIFY(bubble);
        const QRectF bubbleRect = bubble->mapRectToScene(bubble->boundingRect());
        if (roomAtItsPlace) {
            QCOMPARE(bubbleRect, QRectF((screen.width() - 296) / 2.0, 88, 296, 105));
        } else {
            // Moved up or made smaller, but never off the screen nor unreadably small.
            QVERIFY(bubbleRect.top() >= 0);
            QVERIFY2(bubbleRect.height() >= 0.6 * 105,
                     qPrintable(QString::number(bubbleRect.height())));
        }
        QQuickItem* close = scene.find(QStringLiteral("closeIcon"));
        QVERIFY(close);
        const QRectF closeRect = close->mapRectToScene(close->boundingRect());
        QCOMPARE(closeRect.size(), QSizeF(60, 60));
        QVERIFY(QRectF(QPointF(), QSizeF(screen)).contains(closeRect));
        // At the bubble's top left corner, over it.
        QVERIFY(std::abs(closeRect.left() - bubbleRect.left()) < 0.01);
        QVERIFY(std::abs(closeRect.top() - (bubbleRect.top() - 20)) < 0.01);

        // The whole icon takes the tap: the instruction page takes the face page's place.
        scene.tap(close);
        module.advance(0);
        QTRY_VERIFY(!scene.navigator().contains(entry));
        QVERIFY(scene.navigator().top()->component().endsWith(
            QLatin1String("EKycStepThreeLivenessInstruction.qml")));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }
    module.advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppScope::instance().reset();
}

// A camera filming an even grey: the preview reaches every edge of the screen, so the veil over
// it is one shade down to the last row, and the camera switch is drawn light on the dark band,
// as the record button's ring is.
void TestFacePageDrawing::filmedPage() {
    QFETCH(QSize, screen);
    QTemporaryDir folder;
    QImage grey(720, 1280, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const QString film = folder.filePath(QStringLiteral("grey.png"));
    QVERIFY(grey.save(film));
    TestModule module;
    module.platform().setScreenSize(screen);
    const QList<CameraDescription> cameras{{QStringLiteral("0"), LensDirection::Back, 90},
                                           {QStringLiteral("1"), LensDirection::Front, 270}};
    module.cameras().setCameras(cameras);
    module.cameras().setImageFiles({film});
    AppScope::instance().reset();
    {
        QmlScene scene;
        QVERIFY(scene.start(screen));
        openLivenessPage(scene.navigator(), cameras);
        module.advance(700);
        QTRY_VERIFY(scene.find(QStringLiteral("preview")));
        QTRY_VERIFY(scene.find(QStringLiteral("ekycRoot"))->property("settled").toBool());
        module.advance(100);
        const QImage picture = scene.window()->grabWindow();
        const qreal ratio = scene.window()->effectiveDevicePixelRatio();
        const QString uneven = unevenEdge(picture, ratio, screen);
        QVERIFY2(uneven.isEmpty(), qPrintable(uneven));

        QQuickItem* icon = scene.find(QStringLiteral("switchCamera"));
        QVERIFY(icon);
        const QRect pixels = QRectF(icon->mapRectToScene(icon->boundingRect()).topLeft() * ratio,
                                    icon->size() * ratio)
                                 .toAlignedRect();
        int lightest = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                lightest = std::max(lightest, qGray(picture.pixel(x, y)));
        }
        QVERIFY2(lightest >= 200, qPrintable(QStringLiteral("lightest grey %1").arg(lightest)));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
        while (scene.navigator().count() > 0)
            scene.navigator().remove(scene.navigator().top());
        module.advance(0);
    }
    module.advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppScope::instance().reset();
}

QTEST_MAIN(TestFacePageDrawing)
#include "tst_face_page_drawing.moc"
