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

const CameraDescription kBack{"0", LensDirection::Back, 90};

EKycStepThreeNotifier* notifier() {
    return AppScope::instance().get<EKycStepThreeNotifier>();
}

QImage card() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

class TestStepThreePages : public QObject {
    Q_OBJECT

private slots:
    void init() { AppScope::instance().reset(); }

    void introductionLinkAndStart() {
        test::TestModule module;
        module.cameras().setCameras({kBack});
        AppScope::instance().get<EKycStepOneNotifier>()->setCameras({kBack});
        module.navigator().push(NavigatorEntry::Page,
                                Navigator::qmlUrl(QStringLiteral("step_three/EKycStepThree")), {},
                                new EKycStepThreeState);
        DrawnEntry view(module.navigator().topPage());
        QVERIFY(view.page());
        QVERIFY(view.text("termsText").contains(QStringLiteral(" Điều kiện giao dịch chung ")));

        QMetaObject::invokeMethod(view.find("termsText"), "linkActivated",
                                  Q_ARG(QString, QStringLiteral("terms")));
        QCOMPARE(module.urls().launched().size(), 1);
        QCOMPARE(module.urls().launched().first().toString(),
                 EKycStepThreeState::documentViewerPrefix() + EKycStepThreeState::termsUrl());

        view.tap("startButton");
        QCOMPARE(module.entriesOf("EKycStepThreeFrontCamera").size(), 1);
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
        const auto box = [&] { return list->mapRectToScene(list->boundingRect()); };
        const auto span = [&] {
            return QStringLiteral("%1..%2").arg(box().left()).arg(box().right());
        };
        QTRY_VERIFY2(qAbs(box().center().x() - 195) <= 1, qPrintable(span()));
        QVERIFY2(box().left() >= 16 && box().right() <= 390 - 16, qPrintable(span()));
        QVERIFY(list->property("contentWidth").toReal() <= box().width());
        QCOMPARE(list->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));
    }

    // The card check's mask lies 10 below the drawn window, which must stay 200 below the
    // screen's top edge on a device with a notch as well.
    void cameraPageFollowsItsSide_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("topInset");
        QTest::newRow("front") << int(CardSide::Front) << 0.0;
        QTest::newRow("back under a notch") << int(CardSide::Back) << 44.0;
    }

    void cameraPageFollowsItsSide() {
        QFETCH(int, side);
        QFETCH(double, topInset);
        const bool front = CardSide(side) == CardSide::Front;
        test::TestModule module;
        module.platform().setTopInset(topInset);
        module.cameras().setCameras({kBack});
        AppScope::instance().get<EKycStepOneNotifier>()->setCameras({kBack});
        NavigatorEntry* entry = EKycStepThreeCameraState::open(CardSide(side));
        module.advance(100);
        DrawnEntry view(entry);
        QVERIFY(view.page());

        QCOMPARE(view.find("captureWindow")->mapToScene({0, 0}), QPointF(16, 200));
        QCOMPARE(view.text("title"), front ? QStringLiteral("3.1   Chụp mặt trước CMND/ CCCD")
                                           : QStringLiteral("3.2   Chụp mặt sau CMND/ CCCD"));
        QVERIFY(view.shows("framePlaceholder"));
        QVERIFY(!view.shows("errorBox"));
        QVERIFY(view.shows("captureIcon"));
        QVERIFY(!view.shows("captureSpinner"));

        const QString rejection = QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân");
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
        QCoreApplication::processEvents();
        QVERIFY(view.shows("errorBox"));
        QCOMPARE(view.text("errorText"), rejection);
        QVERIFY(view.shows("capturedImage"));
        QVERIFY(!view.shows("framePlaceholder"));
        QVERIFY(view.shows("captureSpinner"));
        QVERIFY(!view.shows("captureIcon"));

        view.tap("backArrow");
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!module.navigator().contains(entry));
    }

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
        QCOMPARE(view.find("row1")->property("value").toString(),
                 front ? QStringLiteral("012345678901") : QStringLiteral("31/12/2040"));

        view.tap("continueButton");
        QVERIFY(module.navigator().topPage()->component().endsWith(
            front ? "EKycStepThreeBackCamera.qml" : "EKycStepThreeLivenessInstruction.qml"));
        QVERIFY(module.navigator().contains(entry));
        module.advance(100);
    }
};

QTEST_MAIN(TestStepThreePages)
#include "tst_step_three_pages.moc"
