/*
 * Runs the onboarding simulator behind test::ServiceFixture and checks it over real HTTPS: the
 * pages and pictures it serves, the answers it gives to uploads and to scenario files, and how
 * each upload moves a lead's last step. The fixture is started once for the class, stopped at the
 * end, and m_service.trust() is applied again before every test function. Leads are created
 * through m_service.sim(). The token it returns is either put in a URL query or stored as "JWT" in
 * AppData for the API wrappers under test.
 */
#include "apis/api_helper.h"
#include "apis/models/response/capture_back_response_model.h"
#include "apis/models/response/capture_front_response_model.h"
#include "apis/models/response/capture_liveness_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "apis/step_one_api.h"
#include "helpers/app_data.h"
#include "service_fixture.h"
#include "test_module.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;
using ekyc::test::await;

namespace {

// What one fetch returned. The status stays 0 when the reply carries no HTTP status.
struct Page {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// A plain HTTPS read, as the web view and the image view of the module make them.
Page fetch(const QString& url) {
    // The manager is local, and the reply is its child, so the reply lives only until this
    // function returns. Everything the test needs is copied into the Page first.
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(ServiceConfig::sslConfiguration());
    QNetworkReply* reply = manager.get(request);
    // The spy is attached before isFinished is checked, so a finish in between is still recorded.
    // A reply that has already finished skips the wait, which would otherwise sit out the full
    // 10000 ms because its signal has already fired.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(10000);
    // After a time-out the status attribute is unset and reads as 0, so a comparison against 200
    // fails instead of hanging.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
}

QString titleOf(const QByteArray& html) {
    // Compiled once and shared by every call. With no dot-matches-newline option the title must
    // sit on one line, and a page without a title gives an empty string.
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"));
    return title.match(QString::fromUtf8(html)).captured(1);
}

} // namespace

// What later tests and the demo rely on: pages, scenario files, upload answers that decode
// with the capture models, and the lead's step moving with each upload.
class TestOnboardingSimulator : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;

private slots:
    void initTestCase() { m_service.start(); }
    void init() { m_service.trust(); }
    void cleanupTestCase() { m_service.stop(); }

    void servicePages() {
        // The fields are phone, pid, last step, type and register code; the returned token opens
        // the contract page.
        const QString jwt =
            m_service.sim().createLead({"0912345678", "012345678901", "4-2", "NORMAL", "LEAD-01"});
        const Page contract = fetch(m_service.base() + "contract?token=" + jwt);
        QCOMPARE(contract.status, 200);
        QVERIFY(contract.contentType.startsWith("text/html"));
        QCOMPARE(titleOf(contract.body), "Hợp đồng mở tài khoản");
        // An empty token is answered with 401 and the expired-session page, not with the contract.
        const Page expired = fetch(m_service.base() + "contract?token=");
        QCOMPARE(expired.status, 401);
        QCOMPARE(titleOf(expired.body), "Phiên làm việc đã hết hạn");
        QCOMPARE(titleOf(fetch(m_service.base() + "tutorial").body), "Hướng dẫn mở tài khoản");

        const Page picture = fetch(
            m_service.base() + "user-api/lead-auth/public/api/card/images?fileName=classic.png");
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        // The picture is checked by decoding it, so a wrong format or a broken PNG fails here as
        // well.
        QCOMPARE(QImage::fromData(picture.body, "PNG").size(), QSize(320, 200));

        // The host's logo for the demo: three times as wide as high, like the default ratio.
        const Page logo = fetch(m_service.base() + "host/logo.png");
        QCOMPARE(logo.status, 200);
        QCOMPARE(logo.contentType, QByteArray("image/png"));
        QCOMPARE(QImage::fromData(logo.body, "PNG").size(), QSize(600, 200));
    }

    void uploadsDecodeAndMoveTheLead() {
        test::TestModule module;
        // The lead starts at step "2-0"; the three uploads below move it to "3-1", "3-2" and "3-3"
        // in turn.
        AppData::instance().setValue(
            "JWT",
            m_service.sim().createLead({"0912345678", "012345678901", "2-0", "NORMAL", "LEAD-01"}));
        QTemporaryDir dir;
        // One small file of a few bytes is sent for all four uploads.
        const QString file = dir.filePath("upload.bin");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("\xff\xd8 bytes");
        out.close();

        const auto front = decodeAnswer<CaptureFrontResponseModel>(
            await(ApiHelper().upload("user-api/lead-auth/private/api/pid/front", file, "front"))
                .body);
        QCOMPARE(front.status, "SUCCESS");
        // The front answer carries the pid the lead was created with.
        QCOMPARE(front.data.pid, "012345678901");
        QVERIFY(!front.data.doe.isEmpty());
        QCOMPARE(m_service.sim().leadLastStep("0912345678"), "3-1");
        const auto back = decodeAnswer<CaptureBackResponseModel>(
            await(ApiHelper().upload("user-api/lead-auth/private/api/pid/back", file, "back"))
                .body);
        QCOMPARE(back.data.type, "new_back");
        QCOMPARE(m_service.sim().leadLastStep("0912345678"), "3-2");
        const auto video =
            decodeAnswer<CaptureLivenessResponseModel>(await(ApiHelper().uploadVideo(file)).body);
        QCOMPARE(video.status, "SUCCESS");
        QCOMPARE(m_service.sim().leadLastStep("0912345678"), "3-3");

        // A card sent under the wrong name is refused the way the service refuses a bad picture.
        const auto wrong = decodeAnswer<CaptureBackResponseModel>(
            await(ApiHelper().upload("user-api/lead-auth/private/api/pid/back", file, "front"))
                .body);
        QCOMPARE(wrong.status, "FAIL");
        QVERIFY(!wrong.message.isEmpty());
    }

    void scenarioFile() {
        test::TestModule module;
        QTemporaryDir dir;
        const QString path = dir.filePath("scenario.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The register reply gives no times and answers once; the update-phone reply answers twice
        // and sets data/showData to the string "yes". The register path has a leading slash and
        // the update-phone path has none, and the test expects both to match.
        file.write(R"({
            "leads": [{"phone": "0912345678", "pid": "012345678901", "lastStep": "4-1",
                       "type": "SPECIAL", "registerCode": "LEAD-09"}],
            "replies": [{"path": "user-api/lead-auth/public/api/update-phone", "times": 2,
                         "set": {"/data/showData": "yes"}},
                        {"path": "/user-api/lead-auth/public/api/register", "fail": "Tạm ngừng",
                         "code": "LEAD-05"}]})");
        file.close();
        m_service.sim().loadScenarioFile(path);

        // The scripted failure takes precedence over the lead's preset answer for the first
        // register.
        const auto refused = await(StepOneApi().stepOneSubmit("0912345678", "012345678901", {}));
        QCOMPARE(refused.status, "FAIL");
        QCOMPARE(refused.code, "LEAD-05");
        QCOMPARE(refused.message, "Tạm ngừng");
        // The reply is used up: the next register answers from the lead's preset.
        const auto registered = await(StepOneApi().stepOneSubmit("0912345678", "012345678901", {}));
        QCOMPARE(registered.code, "LEAD-09");
        QCOMPARE(registered.data.lastStep, "4-1");
        QCOMPARE(registered.data.type, "SPECIAL");

        // A wrong type in a field, twice, then the normal answer.
        for (int i = 0; i < 2; ++i) {
            // "yes" has the wrong type for the model's showData, so decoding fails and names the
            // key "data.showData". The two runs use up the reply's two times.
            const auto error = test::awaitFailure<DecodeError>(
                StepOneApi().stepOneSubmitChangePhoneNumber("0912345678", "012345678901", {}));
            QCOMPARE(error.key(), std::string("data.showData"));
        }
        QCOMPARE(
            await(StepOneApi().stepOneSubmitChangePhoneNumber("0912345678", "012345678901", {}))
                .status,
            "SUCCESS");

        // A scenario path that does not exist throws std::runtime_error instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 m_service.sim().loadScenarioFile(dir.filePath("missing.json")));
    }
};

QTEST_GUILESS_MAIN(TestOnboardingSimulator)
#include "tst_onboarding_simulator.moc"
