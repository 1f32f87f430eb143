#pragma once

#include "apis/models/response/capture_front_response_model.h"
#include "main/app_scope.h"
#include "platform/camera_service.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>
#include <optional>

namespace ekyc {

class NavigatorEntry;

// Which side of the identity card a page captures.
enum class CardSide { Front, Back };

// State of the identity-card capture: the picture shown in the capture window while it is
// uploaded, the red error box of each camera page, the spinner flag, and the two uploads.
class EKycStepThreeNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(EKycStepThreeNotifier)
    Q_PROPERTY(bool isCapturedFrontImage READ isCapturedFrontImage NOTIFY changed)
    Q_PROPERTY(QImage capturedFrontImage READ capturedFrontImage NOTIFY changed)
    Q_PROPERTY(bool isCapturedBackImage READ isCapturedBackImage NOTIFY changed)
    Q_PROPERTY(QImage capturedBackImage READ capturedBackImage NOTIFY changed)
    Q_PROPERTY(
        QString captureFrontCameraErrorMessage READ captureFrontCameraErrorMessage NOTIFY changed)
    Q_PROPERTY(bool isCaptureFrontCameraError READ isCaptureFrontCameraError NOTIFY changed)
    Q_PROPERTY(
        QString captureBackCameraErrorMessage READ captureBackCameraErrorMessage NOTIFY changed)
    Q_PROPERTY(bool isCaptureBackCameraError READ isCaptureBackCameraError NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
    using Action = std::function<void()>;

    bool isCapturedFrontImage() const { return m_isCapturedFrontImage; }
    const QImage& capturedFrontImage() const { return m_capturedFrontImage; }
    bool isCapturedBackImage() const { return m_isCapturedBackImage; }
    const QImage& capturedBackImage() const { return m_capturedBackImage; }
    const QString& captureFrontCameraErrorMessage() const { return m_captureFrontErrorMessage; }
    bool isCaptureFrontCameraError() const { return m_isCaptureFrontCameraError; }
    const QString& captureBackCameraErrorMessage() const { return m_captureBackErrorMessage; }
    bool isCaptureBackCameraError() const { return m_isCaptureBackCameraError; }
    bool isLoading() const { return m_isLoading; }
    // The last front answer that was decoded; none before the first.
    const std::optional<CaptureFrontResponseModel>& captureFrontResponseModel() const {
        return m_captureFrontResponseModel;
    }

    // The side's fields, for the pages that show either side.
    bool isCaptured(CardSide side) const;
    const QImage& capturedImage(CardSide side) const;
    bool isCaptureError(CardSide side) const;
    const QString& captureErrorMessage(CardSide side) const;

    void setIsLoading(bool value);
    // Lower the side's captured flag and keep its picture.
    void setIsCapturedFrontImage();
    void setIsCapturedBackImage();
    void setCapturedFrontImage(const QImage& image);
    void setCapturedBackImage(const QImage& image);
    void clearCapturedFrontImage();
    void clearCapturedBackImage();
    void setIsCaptureFrontCameraError(bool value);
    void setIsCaptureBackCameraError(bool value);
    void setCaptureFrontCameraErrorMessage(const QString& text);
    void setCaptureBackCameraErrorMessage(const QString& text);
    // The frame about to go to the card check: stored nowhere, only a notification.
    void setZarqoCameraImage(const CameraFramePtr& frame);

    // Encodes the accepted picture, uploads it and judges the answer: a rejection fills the
    // side's error box, an acceptance releases the page's camera and opens the side's review
    // page on top of `context`, reopening the camera when it closes. `context` leaving the page
    // stack ends the upload at once (spinner lowered, picture cleared); its answer is dropped.
    QCoro::Task<void> uploadImageFront(QPointer<NavigatorEntry> context, QImage image,
                                       Action releaseCamera, Action reopenCamera);
    QCoro::Task<void> uploadImageBack(QPointer<NavigatorEntry> context, QImage image,
                                      Action releaseCamera, Action reopenCamera);

    // "front.jpg" and "back.jpg" in the module's temporary folder (TemporaryFiles), removed
    // after every upload.
    static QString temporaryImageName(CardSide side);
    static QByteArray encodeJpeg(const QImage& image);

signals:
    void changed();

private:
    friend class AppScope;
    explicit EKycStepThreeNotifier(QObject* parent = nullptr);

    QCoro::Task<void> upload(CardSide side, QPointer<NavigatorEntry> context, QImage image,
                             Action releaseCamera, Action reopenCamera);
    void clearCapturedImage(CardSide side);
    void showRejection(CardSide side, const QString& message);

    bool m_isCapturedFrontImage = false;
    QImage m_capturedFrontImage;
    bool m_isCapturedBackImage = false;
    QImage m_capturedBackImage;
    QString m_captureFrontErrorMessage;
    bool m_isCaptureFrontCameraError = false;
    QString m_captureBackErrorMessage;
    bool m_isCaptureBackCameraError = false;
    bool m_isLoading = false;
    std::optional<CaptureFrontResponseModel> m_captureFrontResponseModel;
};

} // namespace ekyc
