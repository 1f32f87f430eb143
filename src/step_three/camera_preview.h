#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>

namespace ekyc {

class CameraController;

// Paints the latest preview picture of a camera controller, stretched over the item. (Qt's
// VideoOutput stays black under the software renderer.)
class EKycCameraPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY frameChanged)
    // The size of the picture shown: the preview item must keep its proportions.
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameChanged)

public:
    explicit EKycCameraPreview(QQuickItem* parent = nullptr);

    QObject* controller() const;
    void setController(QObject* controller);
    bool hasFrame() const;
    QSize frameSize() const;

    void paint(QPainter* painter) override;

signals:
    void controllerChanged();
    void frameChanged();

private:
    QPointer<CameraController> m_controller;
    QMetaObject::Connection m_connection;
};

// Paints a picture: stretched over the item, or (fit) centred and scaled down to fit, never
// enlarged. With a radius, the item's corners are cut round (anti-aliased) and the picture is
// drawn only inside them.
class EKycImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(bool fit READ fit WRITE setFit NOTIFY imageChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY imageChanged)

public:
    explicit EKycImageView(QQuickItem* parent = nullptr);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    bool fit() const { return m_fit; }
    void setFit(bool fit);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
    bool m_fit = false;
    double m_radius = 0;
};

} // namespace ekyc
