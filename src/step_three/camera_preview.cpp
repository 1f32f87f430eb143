/*
 * Two painted QML items. The first redraws a CameraController's current preview image whenever the
 * controller reports a new one. The second draws a set image, optionally fitted and with rounded
 * corners. The preview item keeps its controller and its signal connection together, and
 * setController swaps both.
 */
#include "step_three/camera_preview.h"

#include "platform/camera_service.h"

#include <QPainter>
#include <QPainterPath>

namespace ekyc {

EKycCameraPreview::EKycCameraPreview(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

QObject* EKycCameraPreview::controller() const {
    return m_controller;
}

void EKycCameraPreview::setController(QObject* controller) {
    // Any object that is not a CameraController counts as null, so the preview then paints
    // nothing.
    auto* camera = qobject_cast<CameraController*>(controller);
    if (camera == m_controller)
        return;
    // The old controller's connection is cut first, so its frames no longer repaint this item.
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
    // False until the controller has delivered a non-null image.
    return m_controller && !m_controller->previewImage().isNull();
}

QSize EKycCameraPreview::frameSize() const {
    return m_controller ? m_controller->previewImage().size() : QSize();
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

void EKycImageView::setRadius(double radius) {
    m_radius = radius;
    update();
    emit imageChanged();
}

void EKycImageView::paint(QPainter* painter) {
    // A null or zero-sized image would make the brush scale below divide by zero, so nothing is
    // drawn.
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return;
    const QRectF box = boundingRect();
    QRectF target = box;
    if (m_fit) {
        QSizeF size = m_image.size();
        // Fit only shrinks. In a 400×300 box, a 100×50 image stays 100×50 and is centred. An
        // 800×400 image scales to 400×200 and is placed at (0, 50).
        if (size.width() > box.width() || size.height() > box.height())
            size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_fit || m_radius > 0);
    if (m_radius <= 0) {
        painter->drawImage(target, m_image);
        return;
    }
    // A clip path would leave jagged corners: fill the rounded shape with the picture instead.
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    QPainterPath picture;
    picture.addRect(target);
    QBrush brush(m_image);
    // The brush maps the image onto target: for example, a 100 px wide image in a 200 px wide
    // target gets an x scale of 2.
    brush.setTransform(
        QTransform::fromTranslate(target.x(), target.y())
            .scale(target.width() / m_image.width(), target.height() / m_image.height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    // The intersection keeps the picture inside both the rounded corners and the fitted area.
    painter->drawPath(shape.intersected(picture));
}

} // namespace ekyc
