#include "step_three/ekyc_step_three_notifier.h"

#include "apis/api_helper.h"
#include "apis/models/response/capture_back_response_model.h"
#include "helpers/app_config.h"
#include "helpers/module_run.h"
#include "helpers/service_text.h"
#include "helpers/temporary_files.h"
#include "helpers/toast_helper.h"
#include "main/flow_pages.h"
#include "platform/navigator.h"
#include "step_three/ekyc_step_three_review_state.h"

#include <QBuffer>
#include <QFile>

namespace ekyc {

EKycStepThreeNotifier::EKycStepThreeNotifier(QObject* parent)
    : QObject(parent) {}

bool EKycStepThreeNotifier::isCaptured(CardSide side) const {
    return side == CardSide::Front ? m_isCapturedFrontImage : m_isCapturedBackImage;
}

const QImage& EKycStepThreeNotifier::capturedImage(CardSide side) const {
    return side == CardSide::Front ? m_capturedFrontImage : m_capturedBackImage;
}

bool EKycStepThreeNotifier::isCaptureError(CardSide side) const {
    return side == CardSide::Front ? m_isCaptureFrontCameraError : m_isCaptureBackCameraError;
}

const QString& EKycStepThreeNotifier::captureErrorMessage(CardSide side) const {
    return side == CardSide::Front ? m_captureFrontErrorMessage : m_captureBackErrorMessage;
}

void EKycStepThreeNotifier::setIsLoading(bool value) {
    m_isLoading = value;
    emit changed();
}

void EKycStepThreeNotifier::setIsCapturedFrontImage() {
    m_isCapturedFrontImage = false;
    emit changed();
}

void EKycStepThreeNotifier::setIsCapturedBackImage() {
    m_isCapturedBackImage = false;
    emit changed();
}

void EKycStepThreeNotifier::setCapturedFrontImage(const QImage& image) {
    m_capturedFrontImage = image;
    m_isCapturedFrontImage = true;
    emit changed();
}

void EKycStepThreeNotifier::setCapturedBackImage(const QImage& image) {
    m_capturedBackImage = image;
    m_isCapturedBackImage = true;
    emit changed();
}

void EKycStepThreeNotifier::clearCapturedFrontImage() {
    m_capturedFrontImage = QImage();
    m_isCapturedFrontImage = false;
    emit changed();
}

void EKycStepThreeNotifier::clearCapturedBackImage() {
    m_capturedBackImage = QImage();
    m_isCapturedBackImage = false;
    emit changed();
}

void EKycStepThreeNotifier::setIsCaptureFrontCameraError(bool value) {
    m_isCaptureFrontCameraError = value;
    emit changed();
}

void EKycStepThreeNotifier::setIsCaptureBackCameraError(bool value) {
    m_isCaptureBackCameraError = value;
    emit changed();
}

void EKycStepThreeNotifier::setCaptureFrontCameraErrorMessage(const QString& text) {
    m_captureFrontErrorMessage = text;
    emit changed();
}

void EKycStepThreeNotifier::setCaptureBackCameraErrorMessage(const QString& text) {
    m_captureBackErrorMessage = text;
    emit changed();
}

void EKycStepThreeNotifier::setZarqoCameraImage(const CameraFramePtr&) {
    emit changed();
}

QString EKycStepThreeNotifier::temporaryImageName(CardSide side) {
    return side == CardSide::Front ? QStringLiteral("front.jpg") : QStringLiteral("back.jpg");
}

QByteArray EKycStepThreeNotifier::encodeJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

void EKycStepThreeNotifier::clearCapturedImage(CardSide side) {
    if (side == CardSide::Front)
        clearCapturedFrontImage();
    else
        clearCapturedBackImage();
}

void EKycStepThreeNotifier::showRejection(CardSide side, const QString& serviceMessage) {
    const QString message = shownServiceText(serviceMessage);
    clearCapturedImage(side);
    if (side == CardSide::Front) {
        setCaptureFrontCameraErrorMessage(message);
        setIsCaptureFrontCameraError(true);
    } else {
        setCaptureBackCameraErrorMessage(message);
        setIsCaptureBackCameraError(true);
    }
}

QCoro::Task<void> EKycStepThreeNotifier::uploadImageFront(QPointer<NavigatorEntry> context,
                                                          QImage image, Action releaseCamera,
                                                          Action reopenCamera) {
    return upload(CardSide::Front, std::move(context), std::move(image), std::move(releaseCamera),
                  std::move(reopenCamera));
}

QCoro::Task<void> EKycStepThreeNotifier::uploadImageBack(QPointer<NavigatorEntry> context,
                                                         QImage image, Action releaseCamera,
                                                         Action reopenCamera) {
    return upload(CardSide::Back, std::move(context), std::move(image), std::move(releaseCamera),
                  std::move(reopenCamera));
}

QCoro::Task<void> EKycStepThreeNotifier::upload(CardSide side, QPointer<NavigatorEntry> context,
                                                QImage image, Action releaseCamera,
                                                Action reopenCamera) {
    const bool front = side == CardSide::Front;
    setIsLoading(true);
    const QByteArray jpeg = encodeJpeg(image);
    // The window shows the picture as it is sent.
    const QImage sent = QImage::fromData(jpeg, "JPG");
    if (front)
        setCapturedFrontImage(sent);
    else
        setCapturedBackImage(sent);

    // However the page closes while the picture is on its way (its back arrow, the platform's
    // back action, a return to the first page), the upload ends for the shared state at once:
    // the next camera page of the side opens with its placeholder and its capture button.
    const auto endForTheSharedState = [this, side] {
        clearCapturedImage(side);
        setIsLoading(false);
    };
    QMetaObject::Connection leaving;
    if (context)
        leaving = connect(context.data(), &NavigatorEntry::routeEnded, this, endForTheSharedState);
    const quint64 run = ModuleRun::instance().current();

    QString path;
    const QString name = front ? QStringLiteral("front") : QStringLiteral("back");
    std::optional<HttpAnswer> answer;
    std::optional<CaptureFrontResponseModel> frontModel;
    std::optional<CaptureBackResponseModel> backModel;
    bool judged = false;
    try {
        path = TemporaryFiles::write(temporaryImageName(side), jpeg);
        // The service client's toasts belong to the camera page, as the answer does.
        const SendingPage sender = context ? SendingPage(context) : SendingPage::current();
        QCoro::Task<HttpAnswer> uploading = sender.send([&] {
            return ApiHelper().upload(QStringLiteral("user-api/lead-auth/private/api/pid/") + name,
                                      path, name);
        });
        answer = co_await std::move(uploading);
        const Json json = parseJsonObject(answer->body);
        if (front)
            frontModel = CaptureFrontResponseModel::fromJson(json);
        else
            backModel = CaptureBackResponseModel::fromJson(json);
        judged = true;
    } catch (const std::exception&) {
        // judged stays false: handled below, once it is known whether the page is still there
    }
    if (!path.isEmpty())
        QFile::remove(path);
    disconnect(leaving);

    const bool pageGone = !context || !context->isOpen();
    if (pageGone || !ModuleRun::instance().isCurrent(run)) {
        // The customer left the page, which ended the upload as it closed. The module's close or
        // start ends it the same way, whatever the call's end, and shows nothing: the page goes
        // with the run.
        if (!pageGone)
            endForTheSharedState();
        printDroppedAnswer(QStringLiteral("pid/") + name);
        co_return;
    }
    if (!judged) {
        // No usable answer: the customer gets the capture button back and may try again. The
        // service client has already shown the generic toast for an answer that was not 200.
        clearCapturedImage(side);
        setIsLoading(false);
        if (!answer || answer->statusCode == 200)
            ToastHelper::showError(ApiHelper::genericErrorText());
        co_return;
    }
    if (front)
        m_captureFrontResponseModel = frontModel;

    const BaseResponseModel& envelope =
        front ? static_cast<const BaseResponseModel&>(*frontModel) : *backModel;
    const bool failed =
        front ? envelope.status.toUpper() == QLatin1String("FAIL") : envelope.status == "FAIL";
    if (failed || answer->statusCode != 200) {
        // A failed status shows the service's text only when the body rejects the picture:
        // a body that claims success ("Thành công") must not stand in the red box.
        const bool generic = answer->statusCode != 200 && (!failed || envelope.message.isEmpty());
        const QString message = generic ? ApiHelper::genericErrorText() : envelope.message;
        showRejection(side, message);
        setIsLoading(false);
        co_return;
    }

    clearCapturedImage(side);
    if (front) {
        setCaptureFrontCameraErrorMessage(QString());
        setIsCaptureFrontCameraError(false);
    } else {
        setCaptureBackCameraErrorMessage(QString());
        setIsCaptureBackCameraError(false);
    }
    if (releaseCamera)
        releaseCamera();
    NavigatorEntry* review =
        front ? EKycStepThreeReviewState::openFront(sent, frontModel->data.name,
                                                    frontModel->data.pid, frontModel->data.dob)
              : EKycStepThreeReviewState::openBack(
                    sent, backModel->data.issueDate,
                    m_captureFrontResponseModel ? m_captureFrontResponseModel->data.doe : QString(),
                    backModel->data.issueLoc, backModel->data.type);
    setIsLoading(false);
    if (review && reopenCamera) {
        // Whatever closes the review page, the camera page below opens its camera again.
        connect(review, &NavigatorEntry::routeEnded, context.data(), [context, reopenCamera] {
            if (context && context->isOpen())
                reopenCamera();
        });
    }
}

} // namespace ekyc
