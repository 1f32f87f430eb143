#pragma once

#include "platform/camera_service.h"
#include "step_three/ekyc_step_three_notifier.h"

#include "ekyc_sdk/callback/card_validation_call_back.h"
#include "ekyc_sdk/card_validation/card_validation.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

namespace ekyc {

class NavigatorEntry;

// The page state of an identity-card camera page (front or back): the open camera and its
// latest frame, the card check run on a capture tap, and what the page shows of the capture
// state of its side.
class EKycStepThreeCameraState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the flow")
    Q_PROPERTY(bool front READ isFront CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString instruction READ instruction CONSTANT)
    Q_PROPERTY(bool isCameraReady READ isCameraReady NOTIFY changed)
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY changed)
    Q_PROPERTY(double cameraAspectRatio READ cameraAspectRatio NOTIFY changed)
    Q_PROPERTY(bool hasNoCamera READ hasNoCamera CONSTANT)
    Q_PROPERTY(bool isCaptured READ isCaptured NOTIFY changed)
    Q_PROPERTY(QImage capturedImage READ capturedImage NOTIFY changed)
    Q_PROPERTY(bool showsError READ showsError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
    explicit EKycStepThreeCameraState(CardSide side, QObject* parent = nullptr);
    ~EKycStepThreeCameraState() override;

    // Opens the side's camera page on top of the page stack.
    static NavigatorEntry* open(CardSide side);

    // "Lỗi, không tìm thấy camera": shown in the error box of a device without cameras.
    static QString noCameraText();
    // The error-box text of a rejected check result.
    static QString getMessageFromCardValidationResult(sdk::CardValidationClass result);
    // The toast of a capture whose check gave or could not give a picture.
    QString failureToastText() const;

    bool isFront() const { return m_side == CardSide::Front; }
    CardSide side() const { return m_side; }
    QString title() const;
    QString instruction() const;
    bool isCameraReady() const { return m_isCameraReady; }
    CameraController* controller() const { return m_controller.get(); }
    QObject* controllerObject() const { return m_controller.get(); }
    double cameraAspectRatio() const;
    bool hasNoCamera() const { return m_cameras.isEmpty(); }
    bool isCaptured() const;
    QImage capturedImage() const;
    bool showsError() const;
    QString errorText() const;
    bool isLoading() const;

    const QList<CameraDescription>& cameras() const { return m_cameras; }
    int selectedCameraIndex() const { return m_selectedCameraIndex; }
    bool isOpeningCamera() const { return m_isOpeningCamera; }
    const CameraFramePtr& zarqoCameraImage() const { return m_zarqoCameraImage; }
    bool isSdkReady() const { return m_isSdkReady; }
    const sdk::SdkConfig& sdkConfig() const { return *m_sdkConfig; }
    NavigatorEntry* entry() const { return m_entry; }

    // The scale of the preview, which fills the screen in both directions.
    Q_INVOKABLE double previewScale(double screenWidth, double screenHeight) const;

    QCoro::Task<void> onNewCameraSelected(CameraDescription description);
    // Releases the camera without waiting; the latest frame stays.
    void disposeCamera();
    // Reopens the camera in use (a review page on top has closed).
    void onPushNavigatorBack();
    Q_INVOKABLE void onBackPressed();
    Q_INVOKABLE void takePicture();
    Q_INVOKABLE void switchCamera();

signals:
    void changed();

private:
    // The card check's answer on this page.
    class OnCardValidationCallback final : public sdk::CardValidationCallBack {
    public:
        explicit OnCardValidationCallback(EKycStepThreeCameraState* page)
            : m_page(page) {}
        void takePicture(const sdk::RgbaImage& image, sdk::CardValidationClass result,
                         bool isValid) override;

    private:
        EKycStepThreeCameraState* m_page;
    };

    void initZARQOSDK();
    void setCameraReady(bool ready);
    EKycStepThreeNotifier* notifier() const;

    CardSide m_side;
    QPointer<NavigatorEntry> m_entry;
    std::unique_ptr<CameraController> m_controller;
    bool m_isCameraReady = false;
    QList<CameraDescription> m_cameras;
    int m_selectedCameraIndex = 0;
    bool m_isOpeningCamera = false;
    std::shared_ptr<sdk::SdkConfig> m_sdkConfig;
    OnCardValidationCallback m_callback{this};
    std::unique_ptr<sdk::CardValidation> m_cardValidation;
    CameraFramePtr m_zarqoCameraImage;
    bool m_isSdkReady = false;
};

} // namespace ekyc
