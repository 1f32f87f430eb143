/*
 * Drives the step-three pages of the flow through a test module and checks what they draw and
 * where they lead: the introduction's terms link and start button, the liveness instruction list,
 * the card camera page for each side, and the front and back review pages. Each test builds its
 * own TestModule after init has reset the AppScope, opens a page by pushing a navigator entry or
 * through a state's static open helper, and wraps the entry in a DrawnEntry that finds items by
 * object name. Data rows vary screen size, insets and text length so that margins, wrapping and
 * scrolling are measured in scene coordinates on small phones.
 */
#include "drawn_entry.h"
#include "main/app_scope.h"
#include "platform/navigator.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_camera_state.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/ekyc_step_three_review_state.h"
#include "step_three/ekyc_step_three_state.h"
#include "step_three/liveness_pages.h"
#include "test_module.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace ekyc;
using ekyc::test::DrawnEntry;

namespace {

// One back camera, given both to the module's camera service and to the step-one notifier by the
// tests that open a camera page.
const CameraDescription kBack{"0", LensDirection::Back, 90};

// Looked up on every call rather than kept, because init resets the AppScope before each test and
// data row.
EKycStepThreeNotifier* notifier() {
    return AppScope::instance().get<EKycStepThreeNotifier>();
}

// A solid 320x200 picture passed as the captured card; only whether the page shows it is checked,
// never its pixels.
QImage card() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

class TestStepThreePages : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so notifier values set by one test
    // cannot reach the next.
    void init() { AppScope::instance().reset(); }

    // Invoking the terms text's link with "terms" must launch exactly one URL, the document viewer
    // prefix followed by the terms address; tapping start must push one front-camera card page.
    void introductionLinkAndStart() {
        test::TestModule module;
        // The camera list is set in both places before the page opens, so the camera page pushed
        // by the start button has a camera to use.
        module.cameras().setCameras({kBack});
        AppScope::instance().get<EKycStepOneNotifier>()->setCameras({kBack});
        module.navigator().push(NavigatorEntry::Page,
                                Navigator::qmlUrl(QStringLiteral("step_three/EKycStepThree")), {},
                                new EKycStepThreeState);
        DrawnEntry view(module.navigator().topPage());
        QVERIFY(view.page());
        QVERIFY(view.text("termsText").contains(QStringLiteral(" Điều kiện giao dịch chung ")));

        // Emits the signal a click on the link would emit, with "terms" as its target, without
        // needing a real pointer event.
        QMetaObject::invokeMethod(view.find("termsText"), "linkActivated",
                                  Q_ARG(QString, QStringLiteral("terms")));
        QCOMPARE(module.urls().launched().size(), 1);
        QCOMPARE(module.urls().launched().first().toString(),
                 EKycStepThreeState::documentViewerPrefix() + EKycStepThreeState::termsUrl());

        view.tap("startButton");
        QCOMPARE(module.entriesOf("EKycStepThreeFrontCamera").size(), 1);
        // Lets the module's clock run 100 ms with the pushed camera page on the stack before the
        // module is destroyed.
        module.advance(100);
    }

    // The two instructions form one block centred on the page and clear of its edges.
    void livenessInstructionListIsACentredBlock() {
        test::TestModule module;
        openLivenessInstruction(module.navigator());
        DrawnEntry view(module.navigator().topPage());
        QVERIFY(view.page());
        QQuickItem* list = view.find(QStringLiteral("instructionList"));
        QVERIFY(list);
        QVERIFY(list->property("text").toString().startsWith(QStringLiteral("1. Nhìn thẳng")));
        // Recomputed on every call, so the retrying check below sees the list's position as its
        // layout settles.
        const auto box = [&] { return list->mapRectToScene(list->boundingRect()); };
        const auto span = [&] {
            return QStringLiteral("%1..%2").arg(box().left()).arg(box().right());
        };
        // The default drawn width is 390, so the centre must sit within 1 px of 195; QTRY_VERIFY2
        // retries until that holds or times out.
        QTRY_VERIFY2(qAbs(box().center().x() - 195) <= 1, qPrintable(span()));
        // With 16 px margins the list must span at most 16..374 on the 390-wide page.
        QVERIFY2(box().left() >= 16 && box().right() <= 390 - 16, qPrintable(span()));
        // contentWidth no wider than the item means no line overflows it, while left alignment
        // keeps the lines flush inside the centred block.
        QVERIFY(list->property("contentWidth").toReal() <= box().width());
        QCOMPARE(list->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));
    }

    // The card check's mask lies 10 below the drawn window, which must stay 200 below the
    // screen's top edge on a device with a notch as well.
    void cameraPageFollowsItsSide_data() {
        // The side is stored as an int and cast back to CardSide in the test; the second row adds
        // a 44 px top inset under which the window must not move.
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("topInset");
        QTest::newRow("front") << int(CardSide::Front) << 0.0;
        QTest::newRow("back under a notch") << int(CardSide::Back) << 44.0;
    }

    void cameraPageFollowsItsSide() {
        QFETCH(int, side);
        QFETCH(double, topInset);
        // Only Front and Back are fed, so anything not Front takes the back-side setters and title
        // below.
        const bool front = CardSide(side) == CardSide::Front;
        test::TestModule module;
        module.platform().setTopInset(topInset);
        module.cameras().setCameras({kBack});
        AppScope::instance().get<EKycStepOneNotifier>()->setCameras({kBack});
        NavigatorEntry* entry = EKycStepThreeCameraState::open(CardSide(side));
        module.advance(100);
        DrawnEntry view(entry);
        QVERIFY(view.page());

        // The window's top-left must be (16, 200) in scene coordinates for both rows, so a 44 px
        // top inset does not shift it down.
        QCOMPARE(view.find("captureWindow")->mapToScene({0, 0}), QPointF(16, 200));
        QCOMPARE(view.text("title"), front ? QStringLiteral("3.1   Chụp mặt trước CMND/ CCCD")
                                           : QStringLiteral("3.2   Chụp mặt sau CMND/ CCCD"));
        // Before any capture the page shows the placeholder frame and the capture icon, with no
        // error box and no spinner.
        QVERIFY(view.shows("framePlaceholder"));
        QVERIFY(!view.shows("errorBox"));
        QVERIFY(view.shows("captureIcon"));
        QVERIFY(!view.shows("captureSpinner"));

        const QString rejection = QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân");
        // The notifier keeps separate error flags, messages and images for each side, so the
        // setters must match the page's side for it to react.
        if (front) {
            notifier()->setIsCaptureFrontCameraError(true);
            notifier()->setCaptureFrontCameraErrorMessage(rejection);
            notifier()->setCapturedFrontImage(card());
        } else {
            notifier()->setIsCaptureBackCameraError(true);
            notifier()->setCaptureBackCameraErrorMessage(rejection);
            notifier()->setCapturedBackImage(card());
        }
        notifier()->setIsLoading(true);
        // Lets the QML bindings pick up the notifier changes before the items are inspected.
        QCoreApplication::processEvents();
        QVERIFY(view.shows("errorBox"));
        QCOMPARE(view.text("errorText"), rejection);
        // Once an image and loading are set, the captured image replaces the placeholder and the
        // spinner replaces the icon.
        QVERIFY(view.shows("capturedImage"));
        QVERIFY(!view.shows("framePlaceholder"));
        QVERIFY(view.shows("captureSpinner"));
        QVERIFY(!view.shows("captureIcon"));

        // The back arrow must clear the loading flag as well as take the page's entry off the
        // stack.
        view.tap("backArrow");
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!module.navigator().contains(entry));
    }

    // On a small phone every part of a review page can be reached: the title keeps the page's
    // margins, the values wrap inside their card, and the page scrolls down to its buttons
    // however long the service's texts are.
    void reviewOnASmallPhone_data() {
        // Rows mix widths 320, 360 and 390 with a short value, a long wrapping name, many repeated
        // words and one 560-character run of X with no place to break.
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QSize>("screen");
        const QString twoLines = QStringLiteral("CÔNG TÔN NỮ HOÀNG THỊ PHƯƠNG THẢO NGUYÊN");
        const QString overlong = QStringLiteral("NGUYỄN VĂN AN ").repeated(40).trimmed();
        const QString unbroken = QStringLiteral("X").repeated(560);
        QTest::newRow("front, 320") << true << "NGUYỄN VĂN AN" << QSize(320, 640);
        QTest::newRow("front, two-line name, 320") << true << twoLines << QSize(320, 640);
        QTest::newRow("front, two-line name, 360") << true << twoLines << QSize(360, 640);
        QTest::newRow("front, 560-character name, 390") << true << overlong << QSize(390, 844);
        QTest::newRow("front, unbroken name, 320") << true << unbroken << QSize(320, 640);
        QTest::newRow("back, 320")
            << false << "Cục Cảnh sát quản lý hành chính về trật tự xã hội" << QSize(320, 640);
        QTest::newRow("back, long place, 360") << false << overlong << QSize(360, 640);
    }

    void reviewOnASmallPhone() {
        QFETCH(bool, front);
        QFETCH(QString, value);
        QFETCH(QSize, screen);
        test::TestModule module;
        module.platform().setScreenSize(screen);
        NavigatorEntry* entry =
            front ? EKycStepThreeReviewState::openFront(card(), value, "012345678901", "01/01/1990")
                  : EKycStepThreeReviewState::openBack(card(), "01/01/2021", "31/12/2040", value,
                                                       "new_back");
        // The drawn view takes the same size as the platform's screen, so onScreen rectangles can
        // be compared with a page rectangle at the origin.
        DrawnEntry view(entry, screen);
        QVERIFY(view.page());
        const QRectF page(QPointF(), screen);

        const QRectF title = view.onScreen("title");
        QVERIFY2(title.left() >= 16 && title.right() <= screen.width() - 16,
                 qPrintable(test::describeRect(title)));
        const QRectF card = view.onScreen("valuesCard");
        // The name sits in the first row on the front page and the place of issue in the third on
        // the back page.
        QQuickItem* row = view.find(front ? "row0" : "row2");
        // When the row exposes an item property holding a QQuickItem, as a Loader does, the loaded
        // item is measured instead of the row.
        if (auto* loaded = qobject_cast<QQuickItem*>(row->property("item").value<QObject*>()))
            row = loaded;
        // childrenRect covers the row's texts as laid out, so a value that fails to wrap would
        // stick out of the card.
        const QRectF valueBox = row->mapRectToScene(row->childrenRect());
        QVERIFY2(card.contains(valueBox),
                 qPrintable(test::describeRect(valueBox) + " in " + test::describeRect(card)));

        // Scrolls the page until the continue button is reached; both buttons must then lie wholly
        // inside the screen rectangle.
        view.scrollToEnd("continueButton");
        for (const QString button : {"retakeButton", "continueButton"}) {
            const QRectF box = view.onScreen(button);
            QVERIFY2(page.contains(box), qPrintable(button + " at " + test::describeRect(box)));
        }
        view.tap("continueButton");
        // Continuing from the front review opens the back camera page, from the back review the
        // liveness instruction page.
        QVERIFY(module.navigator().topPage()->component().endsWith(
            front ? "EKycStepThreeBackCamera.qml" : "EKycStepThreeLivenessInstruction.qml"));
        module.advance(100);
    }

    // Every value of a review as long as a faulty answer makes it, unbroken ones too: each
    // row wraps inside the card on every phone, with no binding loop on the way.
    void reviewValuesWrapInTheCard_data() {
        QTest::addColumn<bool>("front");
        QTest::addColumn<QSize>("screen");
        // Four phone sizes times two sides give eight rows.
        for (const QSize screen : {QSize(320, 640), QSize(360, 640), QSize(390, 844), QSize(430, 932)}) {
            QTest::addRow("front, %d", screen.width()) << true << screen;
            QTest::addRow("back, %d", screen.width()) << false << screen;
        }
    }
    void reviewValuesWrapInTheCard() {
        QFETCH(bool, front);
        QFETCH(QSize, screen);
        // Any warning matching "Binding loop" fails the row, since wrapping long values can feed a
        // width back into itself.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        test::TestModule module;
        module.platform().setScreenSize(screen);
        // Each value is repeated until it is longer than a line; the back page's first date is
        // repeated without spaces, so it has no break point at all.
        NavigatorEntry* entry =
            front ? EKycStepThreeReviewState::openFront(
                        card(), QStringLiteral("CÔNG TÔN NỮ HOÀNG THỊ PHƯƠNG THẢO ").repeated(3),
                        QStringLiteral("0123456789").repeated(6),
                        QStringLiteral("01/01/1990 ").repeated(8).trimmed())
                  : EKycStepThreeReviewState::openBack(
                        card(), QStringLiteral("01/01/2021").repeated(6),
                        QStringLiteral("31/12/2040 ").repeated(6).trimmed(),
                        QStringLiteral("Cục Cảnh sát quản lý hành chính về trật tự xã hội ").repeated(3),
                        "new_back");
        DrawnEntry view(entry, screen);
        QVERIFY(view.page());
        QCoreApplication::processEvents();
        const QRectF card = view.onScreen("valuesCard");
        for (const QString name : {"row0", "row1", "row2"}) {
            QQuickItem* row = view.find(name);
            if (auto* loaded = qobject_cast<QQuickItem*>(row->property("item").value<QObject*>()))
                row = loaded;
            // Uses the row's own width and height rather than childrenRect, so the check covers
            // the row item itself; the 0.5 allows for rounding of the right edge.
            const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            QVERIFY2(box.left() >= card.left() + 16 && box.right() <= card.right() - 16 + 0.5,
                     qPrintable(name + " " + test::describeRect(box) + " in " +
                                test::describeRect(card)));
            for (const QString text : {"labelText", "valueText"}) {
                QQuickItem* line = nullptr;
                // Searches only direct children by object name; if several match, the last one is
                // kept, and the check below fails if none does.
                for (QQuickItem* child : row->childItems())
                    if (child->objectName() == text)
                        line = child;
                QVERIFY(line);
                QVERIFY(line->property("contentWidth").toReal() <= box.width() + 0.5);
            }
        }
        module.advance(100);
    }

    // The red message under the window never pushes the capture button off a short screen: the
    // gap above the button gives way, then a message longer than the room left scrolls.
    void cameraPageKeepsItsButtonUnderAMessage_data() {
        // Rows go from no message to the longest one the page shows, on 320, 360, 390 and 430 wide
        // screens, some with a 34 px bottom inset.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("bottomInset");
        const QString oneLine = QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân");
        const QString twoLines =
            QStringLiteral("Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin");
        // The most of a service's message that the page shows: 300 characters.
        const QString longest =
            QStringLiteral("Ảnh chụp không hợp lệ, vui lòng thử lại. ").repeated(8).left(299) +
            QStringLiteral("…");
        QTest::newRow("no message, 320") << QString() << QSize(320, 640) << 0.0;
        QTest::newRow("one line, 320") << oneLine << QSize(320, 640) << 0.0;
        QTest::newRow("two lines, 320") << twoLines << QSize(320, 640) << 0.0;
        QTest::newRow("two lines, 360") << twoLines << QSize(360, 640) << 0.0;
        QTest::newRow("longest, 320") << longest << QSize(320, 640) << 0.0;
        QTest::newRow("longest, 360, home bar") << longest << QSize(360, 640) << 34.0;
        QTest::newRow("two lines, 390") << twoLines << QSize(390, 844) << 34.0;
        QTest::newRow("one line, 360") << oneLine << QSize(360, 640) << 0.0;
        QTest::newRow("two lines, 430") << twoLines << QSize(430, 932) << 34.0;
    }

    void cameraPageKeepsItsButtonUnderAMessage() {
        QFETCH(QString, message);
        QFETCH(QSize, screen);
        QFETCH(double, bottomInset);
        test::TestModule module;
        module.platform().setScreenSize(screen);
        module.platform().setBottomInset(bottomInset);
        module.cameras().setCameras({kBack});
        AppScope::instance().get<EKycStepOneNotifier>()->setCameras({kBack});
        NavigatorEntry* entry = EKycStepThreeCameraState::open(CardSide::Front);
        module.advance(100);
        // The error is set before the view is drawn, so the first layout already includes the
        // message.
        notifier()->setIsCaptureFrontCameraError(!message.isEmpty());
        notifier()->setCaptureFrontCameraErrorMessage(message);
        DrawnEntry view(entry, screen);
        QVERIFY(view.page());
        QCOMPARE(view.shows("errorBox"), !message.isEmpty());

        const QRectF button = view.onScreen("captureButton");
        // The usable area excludes the bottom inset; for 360x640 with a 34 px inset the button
        // must end by y = 606.
        const QRectF usable(0, 0, screen.width(), screen.height() - bottomInset);
        QVERIFY2(
            usable.contains(button),
            qPrintable(
                QStringLiteral("capture button at %1, %2").arg(button.y()).arg(button.height())));
        if (!message.isEmpty()) {
            const QRectF box = view.onScreen("errorBox");
            // The box may not rise above 428, keeping its place under the capture window.
            QVERIFY2(box.top() >= 428, qPrintable(QString::number(box.top())));
            // The message keeps the box's inner spacing at its sides as it does above and below.
            QQuickItem* line = view.find("errorText");
            // Assumes the text is horizontally centred in its item: the painted block starts at
            // half the unused width and spans contentWidth by contentHeight.
            const QRectF text = line->mapRectToScene(QRectF(
                (line->width() - line->property("contentWidth").toReal()) / 2, 0,
                line->property("contentWidth").toReal(), line->property("contentHeight").toReal()));
            QVERIFY2(text.left() >= box.left() + 10 && text.right() <= box.right() - 10 &&
                         text.top() >= box.top() + 10 && text.bottom() <= box.bottom() - 9 + 0.5,
                     qPrintable(test::describeRect(text) + " in " + test::describeRect(box)));
            // The message ends above the button, or scrolls in the room it has.
            QQuickItem* scroll = view.find("errorBox")->parentItem();
            while (scroll && !scroll->inherits("QQuickFlickable"))
                scroll = scroll->parentItem();
            // The message counts as scrolling only when that Flickable's content is taller than it
            // and its visible bottom still ends above the button.
            const bool scrolls =
                scroll && scroll->property("contentHeight").toReal() > scroll->height() &&
                scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height())).bottom() <=
                    button.top();
            QVERIFY2(scrolls || box.bottom() <= button.top(),
                     qPrintable(QString::number(box.bottom())));
        }
        view.tap("backArrow");
        module.advance(100);
    }

    // The old back layout shows two rows; a back page given no type shows the same three rows as
    // new_back.
    void reviewRows_data() {
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("front") << true << QString()
                               << QStringList{"Họ và tên", "Số CMND/ CCCD", "Ngày sinh"};
        QTest::newRow("back") << false << "new_back"
                              << QStringList{"Ngày cấp", "Ngày hết hạn", "Nơi cấp"};
        QTest::newRow("back without a type")
            << false << QString() << QStringList{"Ngày cấp", "Ngày hết hạn", "Nơi cấp"};
        QTest::newRow("old back") << false << "old_back" << QStringList{"Ngày cấp", "Nơi cấp"};
    }

    void reviewRows() {
        QFETCH(bool, front);
        QFETCH(QString, type);
        QFETCH(QStringList, labels);
        test::TestModule module;
        NavigatorEntry* entry =
            front ? EKycStepThreeReviewState::openFront(card(), "NGUYỄN VĂN AN", "012345678901",
                                                        "01/01/1990")
                  : EKycStepThreeReviewState::openBack(card(), "01/01/2021", "31/12/2040",
                                                       "Cục Cảnh sát", type);
        DrawnEntry view(entry);
        QVERIFY(view.page());

        // Hidden rows are skipped, so the collected labels list only what the page shows, in row
        // order.
        QStringList shown;
        for (const QString row : {"row0", "row1", "row2"}) {
            QQuickItem* item = view.find(row);
            if (!item->isVisible())
                continue;
            if (auto* loader = qobject_cast<QQuickItem*>(item->property("item").value<QObject*>()))
                item = loader;
            shown << item->property("label").toString();
        }
        QCOMPARE(shown, labels);
        // The second row keeps its value even where it is hidden: the id number on the front, the
        // expiry date on the back.
        QCOMPARE(view.find("row1")->property("value").toString(),
                 front ? QStringLiteral("012345678901") : QStringLiteral("31/12/2040"));

        view.tap("continueButton");
        QVERIFY(module.navigator().topPage()->component().endsWith(
            front ? "EKycStepThreeBackCamera.qml" : "EKycStepThreeLivenessInstruction.qml"));
        // The review entry stays on the stack under the page it opened.
        QVERIFY(module.navigator().contains(entry));
        module.advance(100);
    }
};

// The moc output is included because the Q_OBJECT test class is defined in this source file.
QTEST_MAIN(TestStepThreePages)
#include "tst_step_three_pages.moc"
