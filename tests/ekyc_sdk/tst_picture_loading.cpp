// Pictures the tools cannot read are refused with the reason, not just "cannot read".

#include "camera_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace ekyc::sdk;

namespace {

// Fills a size × size RGB picture from a linear congruential generator with a fixed seed, so every
// call gives the same pixels. The top 24 bits of each state become the colour.
QImage noise(int size) {
    QImage image(size, size, QImage::Format_RGB888);
    quint32 state = 12345;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

// Encodes the picture in memory through a QBuffer. If saving fails, the array stays empty, and the
// loading test would take that as no file at all.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class TestPictureLoading : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the bytes to write and a word the error message must contain. Cutting the
    // last 12 bytes removes exactly the PNG end chunk (four bytes each of length, type and CRC),
    // while halving cuts into the pixel data.
    void unreadablePicturesSayWhy_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        const QByteArray png = encoded(noise(64), "PNG");
        const QByteArray jpeg = encoded(noise(64), "JPEG");
        QTest::newRow("missing") << QByteArray() << "no such file";
        QTest::newRow("text") << QByteArray("not a picture at all\n") << "not a picture";
        QTest::newRow("truncated PNG") << png.left(png.size() / 2) << "truncated PNG";
        QTest::newRow("PNG without its end") << png.left(png.size() - 12) << "truncated PNG";
        QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2) << "truncated JPEG";
        // A header that claims 30000 x 30000 pixels: 3.6 GB decoded.
        QTest::newRow("too large") << QByteArray("P6\n30000 30000\n255\n") << "too large";
    }

    void unreadablePicturesSayWhy() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        // The QFile lives only in this block, so it is closed and its bytes flushed before
        // loadPicture opens the path. Empty content leaves the path absent.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        try {
            pictures::loadPicture(path);
            QFAIL("the picture was read");
        } catch (const std::runtime_error& error) {
            const QString message = QString::fromStdString(error.what());
            // The message must begin with the path and a colon before naming the specific reason.
            QVERIFY2(message.startsWith(QStringLiteral("cannot read ") + path + QStringLiteral(": ")),
                     qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
    }

    void wholePicturesAreRead_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("PNG");
        QTest::newRow("JPEG") << QByteArray("JPEG");
    }

    void wholePicturesAreRead() {
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        // The path has no suffix, so the format is passed explicitly here, and loadPicture has to
        // recognise it from the bytes alone.
        QVERIFY(noise(64).save(path, format.constData()));
        const RgbaImage picture = pictures::loadPicture(path);
        QCOMPARE(picture.width(), 64);
        QCOMPARE(picture.height(), 64);
    }
};

QTEST_GUILESS_MAIN(TestPictureLoading)
#include "tst_picture_loading.moc"
