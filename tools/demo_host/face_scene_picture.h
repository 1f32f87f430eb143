#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// What a face page's camera films in the demo and the page shots: a picture of the phone
// screen's shape with the portrait's head large in its middle, inside the face frame's oval,
// where the face check finds one valid face. Empty when the portrait is.
inline QImage faceScene(const QImage& portrait) {
    if (portrait.isNull())
        return {};
    QImage scene(390, 844, QImage::Format_RGB32);
    scene.fill(QColor(128, 128, 128));
    QPainter painter(&scene);
    painter.drawImage(QRect(-105, 70, 600, 600), portrait.copy(96, 0, 256, 256));
    return scene;
}
