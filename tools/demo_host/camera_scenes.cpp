#include "camera_scenes.h"

#include "face_scene_picture.h"
#include "platform/navigator.h"
#include "standin_palette.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <stdexcept>

namespace {

using ekyc::standin::kCardClassColours;

// Card classes of the stand-in classifier: 17 is a valid chip-card front, 2 a valid back.
constexpr int kFrontClass = 17;
constexpr int kBackClass = 2;
// The pictures live only as long as the process: written uncompressed, they cost the demo's
// start-up a few milliseconds instead of a tenth of a second.
constexpr int kFastPng = 100;

QColor classColour(int index) {
    return QColor(kCardClassColours[index][0], kCardClassColours[index][1],
                  kCardClassColours[index][2]);
}

// A portrait picture of the card filling the frame. The lines drawn on it stay within a few
// steps of the class colour, so the picture's mean colour keeps the class.
QImage cardPicture(int classIndex, const QStringList& lines) {
    QImage image(720, 1280, QImage::Format_RGB32);
    const QColor base = classColour(classIndex);
    image.fill(base);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = base.lightness() > 128 ? base.darker(125) : base.lighter(150);
    painter.setPen(QPen(ink, 6));
    painter.drawRoundedRect(QRectF(60, 300, 600, 680), 40, 40);
    QFont font(QStringLiteral("svn_gilroy_bold"));
    font.setPixelSize(40);
    painter.setFont(font);
    qreal y = 380;
    for (const QString& line : lines) {
        painter.drawText(QRectF(100, y, 520, 60), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 90;
    }
    return image;
}

} // namespace

CameraScenes::CameraScenes(ekyc::SimulatedCameraService& service, ekyc::Navigator& navigator,
                           QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_navigator(navigator) {
    if (!m_folder.isValid())
        throw std::runtime_error("cannot make a folder for the camera pictures");
    const bool written = cardPicture(kFrontClass, {QStringLiteral("CĂN CƯỚC CÔNG DÂN"),
                                                   QStringLiteral("Số: 012345678901"),
                                                   QStringLiteral("Họ và tên: NGUYỄN VĂN AN")})
                             .save(pictureFile(Scene::Front), "PNG", kFastPng) &&
                         cardPicture(kBackClass, {QStringLiteral("Đặc điểm nhận dạng"),
                                                  QStringLiteral("Ngày cấp: 01/01/2021")})
                             .save(pictureFile(Scene::Back), "PNG", kFastPng) &&
                         faceScene(QImage(QStringLiteral(":/demo_host/astronaut.png")))
                             .save(pictureFile(Scene::Face), "PNG", kFastPng);
    if (!written)
        throw std::runtime_error("cannot write the camera pictures");
    connect(&m_navigator, &ekyc::Navigator::stackChanged, this, &CameraScenes::follow);
    follow();
}

QString CameraScenes::pictureFile(Scene scene) const {
    switch (scene) {
    case Scene::Front:
        return m_folder.filePath(QStringLiteral("card-front.png"));
    case Scene::Back:
        return m_folder.filePath(QStringLiteral("card-back.png"));
    case Scene::Face:
        break;
    }
    return m_folder.filePath(QStringLiteral("face.png"));
}

CameraScenes::Scene CameraScenes::sceneFor(const QString& component) {
    const QString name = component.section(QLatin1Char('/'), -1);
    if (name.contains(QLatin1String("Front"), Qt::CaseInsensitive))
        return Scene::Front;
    if (name.contains(QLatin1String("Back"), Qt::CaseInsensitive))
        return Scene::Back;
    return Scene::Face;
}

QList<ekyc::CameraDescription> CameraScenes::phoneCameras() {
    return {{QStringLiteral("0"), ekyc::LensDirection::Back, 90},
            {QStringLiteral("1"), ekyc::LensDirection::Front, 270}};
}

void CameraScenes::follow() {
    // A camera reads its scene when it opens, which is after its page is on the stack.
    const ekyc::NavigatorEntry* page = m_navigator.topPage();
    const Scene scene = page ? sceneFor(page->component()) : Scene::Face;
    m_service.setImageFiles({pictureFile(scene)});
}
