#include "step_three/camera_preview.h"

#include "platform/camera_service.h"

#include <QPainter>

namespace ekyc {

EKycCameraPreview::EKycCameraPreview(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

QObject* EKycCameraPreview::controller() const {
    return m_controller;
}

void EKycCameraPreview::setController(QObject* controller) {
    auto* camera = qobject_cast<CameraController*>(controller);
    if (camera == m_controller)
        return;
    disconnect(m_connection);
    m_controller = camera;
    if (camera) {
        m_connection = connect(camera, &CameraController::previewChanged, this, [this] {
            update();
            emit frameChanged();
        });
    }
    update();
    emit controllerChanged();
    emit frameChanged();
}

bool EKycCameraPreview::hasFrame() const {
    return m_controller && !m_controller->previewImage().isNull();
}

void EKycCameraPreview::paint(QPainter* painter) {
    if (!m_controller)
        return;
    const QImage picture = m_controller->previewImage();
    if (!picture.isNull())
        painter->drawImage(boundingRect(), picture);
}

EKycImageView::EKycImageView(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

void EKycImageView::setImage(const QImage& image) {
    m_image = image;
    update();
    emit imageChanged();
}

void EKycImageView::setFit(bool fit) {
    m_fit = fit;
    update();
    emit imageChanged();
}

void EKycImageView::paint(QPainter* painter) {
    if (m_image.isNull())
        return;
    const QRectF box = boundingRect();
    if (!m_fit) {
        painter->drawImage(box, m_image);
        return;
    }
    QSizeF size = m_image.size();
    if (size.width() > box.width() || size.height() > box.height())
        size.scale(box.size(), Qt::KeepAspectRatio);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size),
                       m_image);
}

} // namespace ekyc
