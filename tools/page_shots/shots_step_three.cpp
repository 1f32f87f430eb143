#include "page_shots.h"

#include "main/app_scope.h"
#include "platform/simulated_camera.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_camera_state.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/ekyc_step_three_review_state.h"
#include "step_three/ekyc_step_three_state.h"

#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>

namespace {

using ekyc::CardSide;
using ekyc::shots::ShotContext;

// A card held in front of a simulated camera: a light desk with a blue card on it.
QImage cardScene() {
    QImage scene(720, 1280, QImage::Format_RGB32);
    scene.fill(QColor(0xd8, 0xd2, 0xc4));
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(40, 380, 640, 400), 24, 24);
    painter.setBrush(QColor(0xf0, 0xe0, 0xa0));
    painter.drawRoundedRect(QRectF(80, 470, 150, 190), 12, 12);
    painter.setBrush(QColor(255, 255, 255, 200));
    for (int line = 0; line < 5; ++line)
        painter.drawRect(QRectF(270, 480 + line * 40, 360 - line * 30, 16));
    return scene;
}

// One simulated back camera filming the card; installed for the whole run of the tool.
void installCamera() {
    static QTemporaryDir folder;
    static ekyc::SimulatedCameraService service({{"0", ekyc::LensDirection::Back, 90}});
    static bool ready = [] {
        const QString file = folder.filePath("card.png");
        cardScene().save(file);
        service.setImageFiles({file});
        return true;
    }();
    (void)ready;
    ekyc::CameraService::setCurrent(&service);
    ekyc::AppScope::instance().get<ekyc::EKycStepOneNotifier>()->setCameras(
        {{"0", ekyc::LensDirection::Back, 90}});
}

ekyc::EKycStepThreeNotifier* notifier() {
    return ekyc::AppScope::instance().get<ekyc::EKycStepThreeNotifier>();
}

void openCamera(ShotContext& c, CardSide side) {
    installCamera();
    ekyc::EKycStepThreeCameraState::open(side);
    c.advance(200);
}

// The red message under the camera window.
void showRejection(CardSide side, const QString& text) {
    if (side == CardSide::Front) {
        notifier()->setIsCaptureFrontCameraError(true);
        notifier()->setCaptureFrontCameraErrorMessage(text);
    } else {
        notifier()->setIsCaptureBackCameraError(true);
        notifier()->setCaptureBackCameraErrorMessage(text);
    }
}

// A service's rejection as long as the page shows one: 300 characters.
QString longestMessage() {
    return QStringLiteral("Ảnh chụp không hợp lệ, vui lòng thử lại. ").repeated(8).left(299) +
           QStringLiteral("…");
}

QImage capturedCard() {
    return cardScene().copy(40, 380, 640, 400);
}

} // namespace

EKYC_PAGE_SHOTS(step_three) {
    shots.add("EKycStepThree/introduction", {}, {}, [](ShotContext& c) {
        c.push("step_three/EKycStepThree", {}, new ekyc::EKycStepThreeState);
    });
    // The commitments scrolled to their end: the last one ends on the terms link.
    shots.add(
        "EKycStepThree/terms-link", {}, {},
        [](ShotContext& c) {
            c.push("step_three/EKycStepThree", {}, new ekyc::EKycStepThreeState);
        },
        [](ShotContext&, QQuickItem* root) {
            QQuickItem* box = ShotContext::find(root, "commitmentScroll");
            box->setProperty("contentY", box->property("contentHeight").toReal() - box->height());
        });
    for (CardSide side : {CardSide::Front, CardSide::Back}) {
        const QString page = side == CardSide::Front ? QStringLiteral("EKycStepThreeFrontCamera")
                                                     : QStringLiteral("EKycStepThreeBackCamera");
        shots.add(page + "/ready", {}, {}, [side](ShotContext& c) { openCamera(c, side); });
        shots.add(page + "/error-box", {}, {}, [side](ShotContext& c) {
            openCamera(c, side);
            showRejection(side, QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân"));
        });
        // The longest service message the page shows, on the narrowest phone: it scrolls
        // between the window and the capture button.
        ekyc::shots::Shot longest;
        longest.name = page + "/error-box-longest-320";
        longest.setup = [side](ShotContext& c) {
            openCamera(c, side);
            showRejection(side, longestMessage());
        };
        longest.screen = QSize(320, 640);
        shots.add(std::move(longest));
        shots.add(page + "/capturing", {}, {}, [side](ShotContext& c) {
            openCamera(c, side);
            notifier()->setIsLoading(true);
            if (side == CardSide::Front)
                notifier()->setCapturedFrontImage(capturedCard());
            else
                notifier()->setCapturedBackImage(capturedCard());
        });
    }
    shots.add("EKycStepThreeFrontCameraReview/read", {}, {}, [](ShotContext&) {
        ekyc::EKycStepThreeReviewState::openFront(capturedCard(), "NGUYỄN VĂN AN", "012345678901",
                                                  "01/01/1990");
    });
    // A long name wraps inside the card.
    shots.add("EKycStepThreeFrontCameraReview/long-name", {}, {}, [](ShotContext&) {
        ekyc::EKycStepThreeReviewState::openFront(capturedCard(),
                                                  "CÔNG TÔN NỮ HOÀNG THỊ PHƯƠNG THẢO NGUYÊN",
                                                  "012345678901", "01/01/1990");
    });
    // A name far longer than any card holds, as a faulty answer may carry: it scrolls above the
    // buttons.
    shots.add("EKycStepThreeFrontCameraReview/overlong-name", {}, {}, [](ShotContext&) {
        ekyc::EKycStepThreeReviewState::openFront(
            capturedCard(), QStringLiteral("NGUYỄN VĂN AN ").repeated(40).trimmed(), "012345678901",
            "01/01/1990");
    });
    shots.add("EKycStepThreeBackCameraReview/read", {}, {}, [](ShotContext&) {
        ekyc::EKycStepThreeReviewState::openBack(
            capturedCard(), "01/01/2021", "01/01/2035",
            "Cục Cảnh sát quản lý hành chính về trật tự xã hội", "new_back");
    });
    // Every value as long as a faulty answer may make it, unbroken ones too: each wraps inside
    // the card, on the phone's own screen and on a wide one.
    for (const QSize screen : {QSize(390, 844), QSize(430, 932)}) {
        const QString suffix = screen.width() == 390 ? QString() : QStringLiteral("-430");
        ekyc::shots::Shot front{
            QStringLiteral("EKycStepThreeFrontCameraReview/long-values%1").arg(suffix), {}, {},
            [](ShotContext&) {
                ekyc::EKycStepThreeReviewState::openFront(
                    capturedCard(), QStringLiteral("CÔNG TÔN NỮ HOÀNG THỊ PHƯƠNG THẢO ").repeated(3),
                    QStringLiteral("0123456789").repeated(6),
                    QStringLiteral("01/01/1990 ").repeated(8).trimmed());
            },
            {}, ekyc::NavigatorEntry::Page};
        front.screen = screen;
        shots.add(std::move(front));
        ekyc::shots::Shot back{
            QStringLiteral("EKycStepThreeBackCameraReview/long-values%1").arg(suffix), {}, {},
            [](ShotContext&) {
                ekyc::EKycStepThreeReviewState::openBack(
                    capturedCard(), QStringLiteral("01/01/2021").repeated(6),
                    QStringLiteral("31/12/2040 ").repeated(6).trimmed(),
                    QStringLiteral("Cục Cảnh sát quản lý hành chính về trật tự xã hội ").repeated(3),
                    "new_back");
            },
            {}, ekyc::NavigatorEntry::Page};
        back.screen = screen;
        shots.add(std::move(back));
    }
    shots.add("EKycStepThreeBackCameraReview/old-back", {}, {}, [](ShotContext&) {
        ekyc::EKycStepThreeReviewState::openBack(capturedCard(), "01/01/2015", "",
                                                 "Công an Thành phố Hà Nội", "old_back");
    });
}
