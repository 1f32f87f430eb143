#include "../apis/raw_listener.h"
#include "../apis/service_fixture.h"
#include "main/ekyc_module.h"
#include "test_module.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

using namespace ekyc;

namespace {

QByteArray pngBytes() {
    QImage picture(32, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Pictures the module's views load from the network (the host's logo, the card pictures) are
// read within the service client's bounds: a picture that passes one fails as a picture that
// cannot load does, and its box stays empty.
class TestServicePictures : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;

    enum class Answer { Picture, EndlessBody, DeclaredTooLarge, Dripping };

private slots:
    void initTestCase() { m_service.start(); }
    void init() { m_service.trust(); }
    void cleanupTestCase() { m_service.stop(); }

    void picturesAreReadWithinBounds_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("a picture loads") << int(Answer::Picture);
        QTest::newRow("endless body") << int(Answer::EndlessBody);
        QTest::newRow("declared length beyond the bound") << int(Answer::DeclaredTooLarge);
        QTest::newRow("dripping past the time-out") << int(Answer::Dripping);
    }
    void picturesAreReadWithinBounds() {
        QFETCH(int, answer);
        test::TestModule module;
        ServiceConfig::setTimeouts(3000, 6000);
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        ServiceConfig::setService({listener.base(), listener.base(), listener.base()},
                                  {m_service.certs().caCertificate});
        test::RawTlsListener::Answer reply;
        reply.headerLines = {"Content-Type: image/png"};
        reply.body = pngBytes();
        if (Answer(answer) == Answer::EndlessBody) {
            reply.endless = test::RawTlsListener::Answer::Endless::Body;
        } else if (Answer(answer) == Answer::DeclaredTooLarge) {
            reply.endless = test::RawTlsListener::Answer::Endless::Body;
            reply.headerLines.append("Content-Length: 4000000000");
        } else if (Answer(answer) == Answer::Dripping) {
            reply.body += QByteArray(100'000, 'x');
            reply.dripMs = 2;
        }
        listener.setAnswers({reply});

        QQmlEngine engine;
        EKycModule::prepareEngine(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { cache: false; source: \"" +
                              listener.base().toUtf8() + "card.png\" }",
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        const auto status = [&] { return image->property("status").toInt(); };
        constexpr int kReady = 1;
        constexpr int kError = 3;

        if (Answer(answer) == Answer::Dripping) {
            // Into the body, and still coming after most of the time-out.
            QTRY_VERIFY_WITH_TIMEOUT(listener.bytesSent() > 300, 10000);
            module.advance(2999);
            const qint64 sent = listener.bytesSent();
            QTRY_VERIFY_WITH_TIMEOUT(listener.bytesSent() > sent + 50, 10000);
            QCOMPARE(status(), 2); // still loading
            module.advance(1);
        }
        // Other than the time-out, every bound acts without time passing.
        QTRY_VERIFY_WITH_TIMEOUT(status() != 2, 20000);
        QCOMPARE(status(), Answer(answer) == Answer::Picture ? kReady : kError);
        QCOMPARE(listener.requests().size(), 1);
        // Reading paused at the bound: what went out is the bound and what the sockets hold.
        QVERIFY2(listener.bytesSent() < 16 * 1024 * 1024,
                 qPrintable(QString::number(listener.bytesSent())));
    }
};

QTEST_MAIN(TestServicePictures)
#include "tst_service_pictures.moc"
