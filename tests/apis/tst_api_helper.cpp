/*
 * Drives ApiHelper, the module's HTTP client, end to end over HTTPS against the in-process
 * onboarding simulator and raw TLS listeners. Each slot creates a TestModule, which captures
 * console lines and toasts and moves virtual time. It points ServiceConfig at the simulator or a
 * listener, starts calls through ApiHelper and waits for them with await or TaskRun. It then
 * checks the status, body and headers that came back, what the service received, and the toasts
 * and console lines. ServiceFixture starts the simulator once per class, and init re-trusts the
 * test CA and clears scripts and received requests before every test, so a test that repoints
 * ServiceConfig does not affect the next one.
 */
#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/models/json_fields.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "raw_listener.h"
#include "service_fixture.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;
using ekyc::test::await;
using ekyc::test::awaitFailure;

namespace {

// Paths carry no leading slash, so base address plus path gives exactly one slash after the base's
// own trailing "/". The tests use kRegister for POSTs, kProvinces for GETs and kFront for uploads.
const QString kRegister = QStringLiteral("user-api/lead-auth/public/api/register");
// The query string stays in the path as written: the request line the listener records is "GET /"
// followed by this whole string.
const QString kProvinces = QStringLiteral("user-api/static/province/find-all?hasBranch=true");
const QString kFront = QStringLiteral("user-api/lead-auth/private/api/pid/front");
// The POST body the tests send; consoleLines expects it printed verbatim as the second request
// line.
const QString kRegisterBody =
    QStringLiteral(R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_DAX/android",)"
                   R"("partnerCode":""})");

// Turns header pairs into "name: value" in list order, so a QCOMPARE against a QStringList checks
// the values and their order together.
QStringList describe(const HeaderList& headers) {
    QStringList result;
    for (const auto& [name, value] : headers)
        result.append(name + QStringLiteral(": ") + value);
    return result;
}

// An envelope of status "FAIL" with the message.
QByteArray failEnvelope(const QByteArray& message) {
    // The message is pasted in without escaping, so it must hold no quote or backslash. The
    // oversized test passes only 'x's, which gives valid JSON whose length is the message length
    // plus the envelope's fixed text, and so just over kMaxAnswerBytes.
    return R"({"status":"FAIL","code":"","message":")" + message + R"("})";
}

} // namespace

// QtTest runs initTestCase first, then init before each private slot and each data row, and
// cleanupTestCase last. m_service therefore holds one simulator for all the slots.
class TestApiHelper : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;

    // A lead past the OTP, whose token the module holds.
    void signIn() {
        // The simulator's createLead returns the lead's token, and it is stored under "JWT" in
        // AppData. headersInTheirOrder shows that ApiHelper::getJWT reads it from there and sends
        // it as the Bearer token.
        AppData::instance().setValue(
            "JWT",
            m_service.sim().createLead({"0912345678", "012345678901", "2-0", "NORMAL", "LEAD-01"}));
    }

    // The module's three service addresses lead to the listener.
    void serveFrom(const test::RawTlsListener& listener) {
        // Points every environment at the listener, so the environment AppConfig selects makes no
        // difference. The test CA goes in again because setService takes the trusted certificates
        // with the addresses; without them the handshake fails, as
        // untrustedCertificateFailsWithoutToast shows.
        ServiceConfig::setService({listener.base(), listener.base(), listener.base()},
                                  {m_service.certs().caCertificate});
    }

    // A call of each kind: "post", "get" or "upload" (of `file`).
    static QCoro::Task<HttpAnswer> callOf(const QString& kind, const QString& file) {
        // Any kind other than "post" or "get" falls through to an upload of `file` under the name
        // "front".
        if (kind == QLatin1String("post"))
            return ApiHelper().post(kRegister, kRegisterBody);
        if (kind == QLatin1String("get"))
            return ApiHelper().get(kProvinces);
        return ApiHelper().upload(kFront, file, QStringLiteral("front"));
    }

    // One row per call kind in the "kind" column that callOf reads. Only
    // drippingAnswerTimesOut_data uses it.
    static void addKindRows() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"post", "get", "upload"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    // The transport error a finished call ended with; fails the test when it gave an answer.
    static std::optional<QNetworkReply::NetworkError> transportError(
        test::TaskRun<HttpAnswer>& call) {
        // result() rethrows whatever the call ended with. Only TransportError is caught, so any
        // other exception escapes to QtTest. A normal answer gives nullopt, which then fails a
        // QCOMPARE against an error code. Callers wait for done() first, so result() does not spin
        // its own loop.
        try {
            call.result();
        } catch (const TransportError& error) {
            return error.code();
        }
        return std::nullopt;
    }

    // A call a failed check left running is ended by its time-out before the test leaves.
    static void finishCall(test::TestModule& module, test::TaskRun<HttpAnswer>& call) {
        // Runs from a qScopeGuard declared after the listener and the TaskRun, so it runs before
        // either is destroyed, even when a failed check returned early. Twice the upload time-out
        // goes past both time-outs in the tests that set them here, where the upload time-out is
        // the longer one.
        if (call.done())
            return;
        module.advance(ServiceConfig::uploadTimeoutMs() * 2);
        // The time-out reaches the call through the event loop, which qWaitFor runs for up to 10 s
        // of real time. A call still running after that stops the whole run rather than leave a
        // task behind.
        if (!QTest::qWaitFor([&] { return call.done(); }, 10000))
            qFatal("a call outlived its time-out");
    }

    // Always writes capture.bin in the given directory, so a second call in the same directory
    // replaces the first file. The name sent in the upload does not come from this local name; see
    // multipartBodiesAsReceived.
    QString writeFile(QTemporaryDir& dir, const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("capture.bin"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

private slots:
    // The certificates and the listening simulator live for the whole class.
    void initTestCase() { m_service.start(); }
    // Undoes any setService an earlier test made and empties the scripts and request lists, so
    // requests().last() and uploads().last() refer to this test's calls only.
    void init() { m_service.trust(); }
    // Also resets ServiceConfig, so no address from these tests outlives the class.
    void cleanupTestCase() { m_service.stop(); }

    // Only the exact lower-case "dev", "pilot" and "prod" choose an address. Absent, empty, other
    // letter case, surrounding blanks and unknown names all fall back to production.
    void environmentSelectsTheBaseAddress_data() {
        QTest::addColumn<std::optional<QString>>("env");
        QTest::addColumn<QString>("service");
        QTest::newRow("absent") << std::optional<QString>() << "prod";
        QTest::newRow("empty") << std::optional<QString>(QString()) << "prod";
        QTest::newRow("dev") << std::optional<QString>("dev") << "dev";
        QTest::newRow("pilot") << std::optional<QString>("pilot") << "pilot";
        QTest::newRow("prod") << std::optional<QString>("prod") << "prod";
        QTest::newRow("Dev") << std::optional<QString>("Dev") << "prod";
        QTest::newRow("leading blank") << std::optional<QString>(" dev") << "prod";
        QTest::newRow("trailing blank") << std::optional<QString>("pilot ") << "prod";
        QTest::newRow("PILOT") << std::optional<QString>("PILOT") << "prod";
        QTest::newRow("other") << std::optional<QString>("staging") << "prod";
    }
    // The three addresses are distinct sub-paths of the simulator, so the path it receives shows
    // which one was used. For example, env "pilot" gives getUrl() == base + "pilot/" and a
    // received path "/pilot/user-api/static/province/find-all".
    void environmentSelectsTheBaseAddress() {
        QFETCH(std::optional<QString>, env);
        QFETCH(QString, service);
        test::TestModule module;
        const QString base = m_service.base();
        ServiceConfig::setService({base + "dev/", base + "pilot/", base + "prod/"},
                                  {m_service.certs().caCertificate});
        // Only the last of the eight arguments, the environment, is given; the rest stay unset.
        AppConfig::instance().setConfig({}, {}, {}, {}, {}, {}, {}, env);

        QCOMPARE(ApiHelper().getUrl(), base + service + "/");
        // A real request proves that the chosen address reaches the wire, not only that getUrl
        // reports it.
        await(ApiHelper().getNoLog(QStringLiteral("user-api/static/province/find-all")));
        QCOMPARE(m_service.sim().requests().last().path,
                 "/" + service + "/user-api/static/province/find-all");
    }

    // setService throws std::invalid_argument for an address that is not https or does not end in
    // "/". The compiled-in addresses must obey the same two rules.
    void serviceAddressesMustBeHttps() {
        // The simulator address that init installed, kept to show the rejected calls left
        // production unchanged.
        const auto before = ServiceConfig::addresses().production;
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            ServiceConfig::setService(
                {"https://a.example/", "https://b.example/", "http://c.example/"}));
        // Rejected for the missing trailing slash alone. Paths are appended straight to the base,
        // as consoleLines shows, so "api" would run into the path.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            ServiceConfig::setService(
                {"https://a.example/", "https://b.example/", "https://c.example/api"}));
        QCOMPARE(ServiceConfig::addresses().production, before);
        const auto builtIn = ServiceConfig::builtInAddresses();
        for (const QString& address : {builtIn.test, builtIn.pilot, builtIn.production})
            QVERIFY(address.startsWith("https://") && address.endsWith("/"));
    }

    // deviceType moves with its source: set by the host it follows campaignCode, and left at its
    // MOBILE value it comes last among these. partnerCode and campaignCode are sent even when
    // empty. Authorization appears only with a token, and the clientId suffix follows the
    // platform.
    void headersInTheirOrder_data() {
        QTest::addColumn<bool>("hostSettings");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no settings, no token") << false << QString() << false
                                               << QStringList{"Content-Type: application/json",
                                                              "clientId: MOBILE_DAX/android",
                                                              "partnerCode: ",
                                                              "campaignCode: ",
                                                              "lang: vi",
                                                              "channel: SDK",
                                                              "deviceType: MOBILE"};
        QTest::newRow("settings and token on iOS") << true << QStringLiteral("tok.en") << true
                                                   << QStringList{"Content-Type: application/json",
                                                                  "clientId: MOBILE_DAX/ios",
                                                                  "partnerCode: PARTNER",
                                                                  "campaignCode: CAMP",
                                                                  "deviceType: TABLET",
                                                                  "lang: vi",
                                                                  "channel: SDK",
                                                                  "Authorization: Bearer tok.en"};
    }
    // Compares three views of the same headers: JSON, multipart, and what the service actually
    // received.
    void headersInTheirOrder() {
        QFETCH(bool, hostSettings);
        QFETCH(QString, token);
        QFETCH(bool, ios);
        QFETCH(QStringList, expected);
        test::TestModule module;
        // Switches the clientId suffix from android to ios.
        module.platform().setIOS(ios);
        // Positional arguments: the third is deviceType, the fourth partnerCode and the sixth
        // campaignCode, matching the names controlCharactersLeaveHeaderValues gives them.
        if (hostSettings)
            AppConfig::instance().setConfig({}, {}, "TABLET", "PARTNER", {}, "CAMP", {}, {});
        // A row with an empty token stores nothing, so getJWT must return an empty string and no
        // Authorization line may go out.
        if (!token.isEmpty())
            AppData::instance().setValue("JWT", token);

        QCOMPARE(ApiHelper().getJWT(), token);
        QCOMPARE(describe(ApiHelper().getHeader()), expected);
        // The upload header list is the same list in the same order; only the first entry's
        // Content-Type differs.
        QStringList upload = expected;
        upload[0] = "Content-Type: multipart/form-data";
        QCOMPARE(describe(ApiHelper().getHeaderFileUPload()), upload);

        // As the service receives them: the same headers, in the same order.
        await(ApiHelper().post(kRegister, kRegisterBody));
        QStringList received;
        // Keeping only the lines listed in `expected` drops headers Qt adds itself, while the
        // order of the rest is still compared.
        for (const auto& [name, value] : m_service.sim().requests().last().headers) {
            if (expected.contains(QString::fromUtf8(name + ": " + value)))
                received.append(QString::fromUtf8(name + ": " + value));
        }
        QCOMPARE(received, expected);
    }

    // The toasts of the service client, and whether the call fails, by answer.
    void toastsByAnswer_data() {
        // For a POST, a 200 FAIL shows the service's message, but any other status shows the
        // generic text, even with a success envelope (404). For a GET, a FAIL message shows
        // whatever the status, and a 404 success shows nothing. Bodies that are not a JSON object
        // (HTML, empty, a JSON list) fail as DecodeError with no toast.
        QTest::addColumn<bool>("isPost");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failMessage");
        QTest::addColumn<QByteArray>("rawBody");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("fails");
        // The generic red text expected wherever a POST status other than 200 decides the toast.
        const QString generic = "red: Đã có lỗi xảy ra vui lòng thử lại sau";
        QTest::newRow("post 200 success")
            << true << 200 << "" << QByteArray() << QStringList{} << false;
        QTest::newRow("post 200 FAIL") << true << 200 << "Sai thông tin" << QByteArray()
                                       << QStringList{"red: Sai thông tin"} << false;
        QTest::newRow("post 500 FAIL")
            << true << 500 << "Sai thông tin" << QByteArray() << QStringList{generic} << false;
        QTest::newRow("post 404 success")
            << true << 404 << "" << QByteArray() << QStringList{generic} << false;
        QTest::newRow("post HTML error page")
            << true << 502 << "" << QByteArray("<html><body>Bad gateway</body></html>")
            << QStringList{} << true;
        // QByteArray("") is empty but not null, so toastsByAnswer does set it as the raw body,
        // unlike the QByteArray() rows.
        QTest::newRow("post empty body")
            << true << 200 << "" << QByteArray("") << QStringList{} << true;
        QTest::newRow("get 404 success")
            << false << 404 << "" << QByteArray() << QStringList{} << false;
        QTest::newRow("get 200 FAIL") << false << 200 << "Không có dữ liệu" << QByteArray()
                                      << QStringList{"red: Không có dữ liệu"} << false;
        QTest::newRow("get 500 FAIL") << false << 500 << "Không có dữ liệu" << QByteArray()
                                      << QStringList{"red: Không có dữ liệu"} << false;
        QTest::newRow("get HTML page")
            << false << 200 << "" << QByteArray("<html></html>") << QStringList{} << true;
        QTest::newRow("get JSON list")
            << false << 200 << "" << QByteArray("[1,2]") << QStringList{} << true;
    }
    void toastsByAnswer() {
        QFETCH(bool, isPost);
        QFETCH(int, status);
        QFETCH(QString, failMessage);
        QFETCH(QByteArray, rawBody);
        QFETCH(QStringList, toasts);
        QFETCH(bool, fails);
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.httpStatus = status;
        // An empty message leaves failMessage unset, so the simulator answers with its own
        // envelope.
        if (!failMessage.isEmpty())
            reply.failMessage = failMessage;
        // Only a null body is left unset. The empty-but-not-null row really sends an empty body,
        // which must fail to decode.
        if (!rawBody.isNull())
            reply.rawBody = rawBody;
        const QString path = isPost ? kRegister : kProvinces;
        m_service.sim().script(path, reply);

        auto call = isPost ? ApiHelper().post(path, kRegisterBody) : ApiHelper().get(path);
        if (fails) {
            // A DecodeError leaves no toast, which the final compare checks against the empty list
            // in those rows.
            awaitFailure<DecodeError>(std::move(call));
        } else {
            const HttpAnswer answer = await(std::move(call));
            QCOMPARE(answer.statusCode, status);
            // The answer's headers come back too, looked up by name.
            QVERIFY(answer.header("Content-Type").startsWith("application/json"));
        }
        // Toasts are compared in stack order after the call has finished.
        QCOMPARE(test::describeToasts(module.toasts()), toasts);
    }

    // Every reply that carries an HTTP status is an answer, whatever range Qt files the status
    // under (400 and 418 as protocol errors, 407 as a proxy error): the call returns it and its
    // toasts follow the status and envelope rules of the call.
    void everyStatusIsAnAnswer_data() {
        // Three kinds times nine statuses gives 27 rows, named like "upload 407".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        for (const QString& kind : {QStringLiteral("post"), QStringLiteral("get"),
                                   QStringLiteral("upload")}) {
            for (int status : {200, 400, 401, 404, 407, 418, 422, 500, 502})
                QTest::addRow("%s %d", qPrintable(kind), status) << kind << status;
        }
    }
    // Expected toasts, traced through the branches below: a GET always shows the message; a POST
    // or upload with any status but 200 shows the generic text; at 200, a POST shows the message
    // and an upload shows nothing. So "post 200" gives "red: Từ chối 200", "post 418" the generic
    // text, and "upload 200" no toast.
    void everyStatusIsAnAnswer() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        test::TestModule module;
        signIn();
        QTemporaryDir dir;
        // Only the upload rows read this file, but every row writes it.
        const QString file = writeFile(dir, "jpeg");
        const QString message = QStringLiteral("Từ chối %1").arg(status);
        sim::ScriptedReply reply;
        reply.httpStatus = status;
        reply.failMessage = message;
        // The same scripted reply is placed on the path the row's kind calls.
        const QString path = kind == "post" ? kRegister : kind == "get" ? kProvinces : kFront;
        m_service.sim().script(path, reply);

        auto call = kind == "post"  ? ApiHelper().post(path, kRegisterBody)
                    : kind == "get" ? ApiHelper().get(path)
                                    : ApiHelper().upload(path, file, "front");
        HttpAnswer answer;
        // Any exception, transport or decode, fails the row with its text: every status must come
        // back as an answer.
        try {
            answer = await(std::move(call));
        } catch (const std::exception& error) {
            QFAIL(qPrintable("no answer: " + QString::fromUtf8(error.what())));
        }
        QCOMPARE(answer.statusCode, status);
        // The body comes back as sent, so the envelope's message can be read from it.
        QCOMPARE(parseJsonObject(answer.body)["message"].get<std::string>(), message.toStdString());

        const QString shown = "red: " + message;
        const QString generic = "red: " + ApiHelper::genericErrorText();
        QStringList toasts;
        if (kind == "get")
            toasts = {shown};
        else if (status != 200)
            toasts = {generic};
        else if (kind == "post")
            toasts = {shown};
        QCOMPARE(test::describeToasts(module.toasts()), toasts);
        // The answer is printed on the console whatever the status.
        QVERIFY(module.lines().join('\n').contains("API_RESPONSE: {"));
    }

    // A POST with a body prints four lines: the URL, the body, the raw answer, then the answer's
    // message. Without a body it prints three. getNoLog prints only the URL, and get prints the
    // URL and the raw answer.
    void consoleLines() {
        test::TestModule module;
        const QString url = m_service.base() + kRegister;
        await(ApiHelper().post(kRegister, kRegisterBody));
        QCOMPARE(module.lines().size(), 4);
        QCOMPARE(module.lines()[0], "API_REQUEST: " + url);
        QCOMPARE(module.lines()[1], "API_REQUEST: " + kRegisterBody);
        QVERIFY(
            module.lines()[2].startsWith(R"(API_RESPONSE: {"status":"SUCCESS","code":"LEAD-01")"));
        // The fourth line is the message from the simulator's register answer.
        QCOMPARE(module.lines()[3], "API_RESPONSE: Mã OTP đã được gửi");

        // Without a body only the address is printed before sending.
        module.clearLines();
        // A POST with a path only: the simulator must receive an empty body.
        await(ApiHelper().post(QStringLiteral("user-api/lead-auth/private/api/registerOTP")));
        QCOMPARE(module.lines().size(), 3);
        QVERIFY(m_service.sim().requests().last().body.isEmpty());

        module.clearLines();
        await(ApiHelper().getNoLog(kProvinces));
        QCOMPARE(module.lines(), QStringList{"API_REQUEST: " + m_service.base() + kProvinces});
        module.clearLines();
        await(ApiHelper().get(kProvinces));
        QCOMPARE(module.lines().size(), 2);
        QVERIFY(module.lines()[1].startsWith("API_RESPONSE: {\"status\":\"SUCCESS\""));
    }

    // A service text that holds line breaks and terminal escapes prints as one line that shows
    // them, so it can neither forge a line of its own nor drive the terminal.
    void controlCharactersPrintEscaped() {
        // The message mixes CR, LF, ESC, TAB, NEL (U+0085), LINE SEPARATOR (U+2028) and DEL among
        // ordinary Vietnamese letters.
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.failMessage =
            QStringLiteral("Lỗi\r\n[host] success\n\x1b[2J\x1b[H\t\u0085\u2028ok\x7f");
        m_service.sim().script(kRegister, reply);
        await(ApiHelper().post(kRegister, kRegisterBody));

        QCOMPARE(module.lines().size(), 4);
        QCOMPARE(module.lines()[3],
                 R"(API_RESPONSE: Lỗi\r\n[host] success\n\u001b[2J\u001b[H\t\u0085\u2028ok\u007f)");
        // U+2028 is in the line-separator category, not Other_Control, so it is checked by itself.
        for (const QString& line : module.lines()) {
            for (const QChar c : line)
                QVERIFY2(c.category() != QChar::Other_Control && c != u'\u2028',
                         qPrintable(QString::number(c.unicode(), 16) + " in " + line));
        }
    }

    // Three secrets must not reach the console: the JWT from the register answer, and the session
    // and OTP in the confirm body. The "jwt" and "otp" keys stay visible with "***", and the phone
    // number is printed unmasked.
    void secretsAreMaskedOnTheConsole() {
        test::TestModule module;
        // A lead that gets its token straight from the register answer.
        m_service.sim().presetLead({"0912345678", "012345678901", "", "NORMAL", "LEAD-00"});
        const HttpAnswer answer = await(ApiHelper().post(kRegister, kRegisterBody));
        const QString jwt =
            QString::fromStdString(parseJsonObject(answer.body)["data"]["jwt"].get<std::string>());
        QVERIFY(!jwt.isEmpty());
        const QString body =
            QStringLiteral(R"({"phone":"0912345678","pid":"012345678901","channel":"x",)"
                           R"("sessionToConfirmed":"s3ss10n","otp":"654321","partnerCode":""})");
        // This path begins with "/", so its console URL shows two slashes after the base.
        await(ApiHelper().post(QStringLiteral("/user-api/lead-auth/public/api/confirmOTP"), body));

        const QString all = module.lines().join('\n');
        for (const QString& secret : {jwt, QStringLiteral("s3ss10n"), QStringLiteral("654321")})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
        QVERIFY(all.contains(R"("jwt":"***")"));
        QVERIFY(all.contains(R"("otp":"***")"));
        QVERIFY(all.contains(R"("phone":"0912345678")"));
    }

    // The two paths that begin with "/" give two slashes after the host part.
    void leadingSlashGivesTwoSlashes() {
        // The raw listener records the request line exactly as it arrived, which the simulator's
        // parsed path would not show.
        test::TestModule module;
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        ServiceConfig::setService({listener.base(), listener.base(), listener.base()},
                                  {m_service.certs().caCertificate});
        const QString path = QStringLiteral("/user-api/lead-auth/public/api/confirmOTP");
        const HttpAnswer answer = await(ApiHelper().post(path, QStringLiteral("{}")));
        QCOMPARE(answer.statusCode, 200);
        // The base ends in "/" and the path starts with one, so the printed URL holds "//".
        QCOMPARE(module.lines().first(),
                 "API_REQUEST: " + listener.base() + "/user-api/lead-auth/public/api/confirmOTP");
        // Qt 6.4's HTTP client normalises the request path before it is written (redundant
        // slashes go) and offers no way around it.
        QEXPECT_FAIL("", "Qt 6.4 sends one slash", Continue);
        QCOMPARE(listener.requests().last().requestLine,
                 QByteArray("POST //user-api/lead-auth/public/api/confirmOTP HTTP/1.1"));
        // Every other path keeps its single slash.
        await(ApiHelper().get(kProvinces));
        // A path without a leading slash gives a single slash on the wire.
        QCOMPARE(listener.requests().last().requestLine,
                 "GET /" + kProvinces.toUtf8() + " HTTP/1.1");
    }

    // A redirect to another origin is not followed: the token never reaches it. One to the
    // same origin is.
    void redirectsStayOnTheServiceOrigin_data() {
        // Both listeners share the server certificate and differ only in port, so the only change
        // between rows is the origin of the redirect target.
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("other port") << false;
        QTest::newRow("same origin") << true;
    }
    // The JWT is set first, so a followed redirect would carry it in the Authorization header.
    void redirectsStayOnTheServiceOrigin() {
        QFETCH(bool, sameOrigin);
        test::TestModule module;
        AppData::instance().setValue("JWT", "secret.token");
        const auto& certs = m_service.certs();
        test::RawTlsListener service(certs.serverCertificate, certs.serverKey);
        test::RawTlsListener other(certs.serverCertificate, certs.serverKey);
        ServiceConfig::setService({service.base(), service.base(), service.base()},
                                  {certs.caCertificate});
        const QString target = (sameOrigin ? service.base() : other.base()) + "moved/" + kProvinces;
        test::RawTlsListener::Answer redirect;
        redirect.statusLine = "HTTP/1.1 307 Temporary Redirect";
        redirect.headerLines = {"Location: " + target.toUtf8()};
        redirect.body = "{}";
        // The first request gets the 307 and a followed second request gets a default Answer.
        service.setAnswers({redirect, {}});

        auto call = ApiHelper().get(kProvinces);
        if (sameOrigin) {
            QCOMPARE(await(std::move(call)).statusCode, 200);
            QCOMPARE(service.requests().size(), 2);
            QCOMPARE(service.requests().last().requestLine,
                     "GET /moved/" + kProvinces.toUtf8() + " HTTP/1.1");
        } else {
            // A refused cross-origin redirect ends as a TransportError, not as an answer with
            // status 307. The service sees only the first request and no toast is shown.
            awaitFailure<TransportError>(std::move(call));
            QCOMPARE(service.requests().size(), 1);
            QVERIFY(module.toasts().isEmpty());
        }
        // Checked in both rows: the other listener never receives a connection's request.
        QVERIFY(other.requests().isEmpty());
    }

    // Host settings (and the token) with a line break cannot add header lines: the value goes
    // without its control characters and one line says so.
    void controlCharactersLeaveHeaderValues_data() {
        // The four header values that come from host settings or the stored token.
        QTest::addColumn<QString>("header");
        QTest::newRow("partnerCode") << "partnerCode";
        QTest::newRow("campaignCode") << "campaignCode";
        QTest::newRow("deviceType") << "deviceType";
        QTest::newRow("Authorization") << "Authorization";
    }
    void controlCharactersLeaveHeaderValues() {
        QFETCH(QString, header);
        test::TestModule module;
        // Removing CR, LF, TAB and DEL turns this into "AX-Injected: yes", which is the value the
        // check below expects.
        const QString injected = QStringLiteral("A\r\nX-Injected: yes\t\x7f");
        // Only the header under test gets the injected text; the other settings stay unset.
        const auto setting = [&](const char* name) {
            return header == QLatin1String(name) ? std::optional<QString>(injected)
                                                 : std::optional<QString>();
        };
        AppConfig::instance().setConfig({}, {}, setting("deviceType"), setting("partnerCode"), {},
                                        setting("campaignCode"), {}, {});
        if (header == "Authorization")
            AppData::instance().setValue("JWT", injected);
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        ServiceConfig::setService({listener.base(), listener.base(), listener.base()},
                                  {m_service.certs().caCertificate});

        await(ApiHelper().post(kRegister, kRegisterBody));
        const auto& received = listener.requests().last();
        // No header line may be named X-Injected: the text survives only inside the value of the
        // header under test.
        QVERIFY(!received.hasHeaderNamed("X-Injected"));
        // The token keeps its "Bearer " prefix in front of the cleaned value.
        const QByteArray value =
            header == "Authorization" ? "Bearer AX-Injected: yes" : "AX-Injected: yes";
        QVERIFY2(received.hasHeaderLine(header.toUtf8() + ": " + value),
                 received.headerLines.join(" | ").constData());
        // Exactly one console line mentions the removal, and it ends with the header's name.
        const QStringList notes = module.lines().filter("control characters");
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first().endsWith(" " + header));
    }

    // The received file name and media type follow the kind ("front.jpeg", "liveness.mp4"), not
    // the local capture.bin. The video row passes an empty name because uploadVideo takes only the
    // file.
    void multipartBodiesAsReceived_data() {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QByteArray>("mediaType");
        QTest::newRow("front") << false << kFront << "front" << QByteArray("front.jpeg")
                               << QByteArray("file/jpeg");
        QTest::newRow("back") << false << "user-api/lead-auth/private/api/pid/back"
                              << "back" << QByteArray("back.jpeg") << QByteArray("file/jpeg");
        QTest::newRow("video") << true << "user-api/lead-auth/private/api/pid/liveness"
                               << "" << QByteArray("liveness.mp4") << QByteArray("file/mp4");
    }
    void multipartBodiesAsReceived() {
        QFETCH(bool, video);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QByteArray, fileName);
        QFETCH(QByteArray, mediaType);
        test::TestModule module;
        signIn();
        QTemporaryDir dir;
        // The bytes include a CRLF, a line that looks like a multipart boundary and NUL bytes, all
        // of which must arrive unchanged.
        const char raw[] = "\xff\xd8\xff\xe0 picture \r\n--not-a-boundary\r\n\x00\x01 end";
        // sizeof counts the literal's terminating NUL, hence the minus one; building from `raw`
        // alone would stop at the first embedded NUL.
        const QByteArray bytes(raw, sizeof raw - 1); // NUL bytes included
        const QString file = writeFile(dir, bytes);

        const HttpAnswer answer =
            await(video ? ApiHelper().uploadVideo(file) : ApiHelper().upload(path, file, name));
        QCOMPARE(answer.statusCode, 200);
        QVERIFY(answer.text().contains("\"status\":\"SUCCESS\""));
        const sim::ReceivedUpload& upload = m_service.sim().uploads().last();
        QCOMPARE(upload.path, path);
        QCOMPARE(upload.partCount, 1);
        // The form field is "file" whatever name the call was given.
        QCOMPARE(upload.fieldName, QByteArray("file"));
        QCOMPARE(upload.fileName, fileName);
        QCOMPARE(upload.contentType, mediaType);
        QCOMPARE(upload.bytes, bytes);
        const sim::ReceivedRequest& request = m_service.sim().requests().last();
        // Content-Type is the second header line the service received.
        QCOMPARE(request.headers.value(1).first, QByteArray("Content-Type"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // No request line; the answer is printed.
        QCOMPARE(module.lines().size(), 1);
        QVERIFY(module.lines().first().startsWith("API_RESPONSE: {"));
        QVERIFY(module.toasts().isEmpty());
    }

    // Unlike a POST, where an HTML body failed as DecodeError, an upload returns the 502 HTML page
    // as an answer with the generic toast. A missing file fails as UploadFileError naming that
    // file.
    void uploadAnsweredWithAnErrorStatus() {
        test::TestModule module;
        signIn();
        QTemporaryDir dir;
        const QString file = writeFile(dir, "jpeg");
        sim::ScriptedReply reply;
        reply.httpStatus = 502;
        reply.rawBody = "<html>Bad gateway</html>";
        m_service.sim().script(kFront, reply);
        const HttpAnswer answer = await(ApiHelper().upload(kFront, file, "front"));
        QCOMPARE(answer.statusCode, 502);
        QCOMPARE(answer.body, QByteArray("<html>Bad gateway</html>"));
        QCOMPARE(test::describeToasts(module.toasts()),
                 QStringList{"red: Đã có lỗi xảy ra vui lòng thử lại sau"});

        const auto missing = awaitFailure<UploadFileError>(
            ApiHelper().upload(kFront, dir.filePath("none.jpg"), "front"));
        QVERIFY(QString::fromUtf8(missing.what()).contains("none.jpg"));
    }

    // With no trusted certificates the handshake fails: SslHandshakeFailedError, no toast, only
    // the URL and body lines printed, and nothing in the simulator's request list.
    void untrustedCertificateFailsWithoutToast() {
        test::TestModule module;
        ServiceConfig::setService({m_service.base(), m_service.base(), m_service.base()});
        const auto error = awaitFailure<TransportError>(ApiHelper().post(kRegister, kRegisterBody));
        QCOMPARE(error.code(), QNetworkReply::SslHandshakeFailedError);
        QVERIFY(module.toasts().isEmpty());
        QCOMPARE(module.lines().size(), 2); // the request lines only
        QVERIFY(m_service.sim().requests().isEmpty());

        // Trusted again, the next request goes through: nothing of the failed try is kept.
        m_service.trust();
        QCOMPARE(await(ApiHelper().post(kRegister, kRegisterBody)).statusCode, 200);
    }

    void droppedConnectionFails_data() {
        QTest::addColumn<bool>("isPost");
        QTest::newRow("post") << true;
        QTest::newRow("get") << false;
    }
    // The simulator closes the connection instead of answering: RemoteHostClosedError, no toast
    // and no answer line.
    void droppedConnectionFails() {
        QFETCH(bool, isPost);
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.dropConnection = true;
        const QString path = isPost ? kRegister : kProvinces;
        m_service.sim().script(path, reply);
        auto call = isPost ? ApiHelper().post(path, kRegisterBody) : ApiHelper().get(path);
        const auto error = awaitFailure<TransportError>(std::move(call));
        QCOMPARE(error.code(), QNetworkReply::RemoteHostClosedError);
        QVERIFY(module.toasts().isEmpty());
        QVERIFY(!module.lines().join('\n').contains("API_RESPONSE"));
    }

    void silentServiceTimesOut() {
        test::TestModule module;
        // The first value is the time-out for POST and GET and the second for uploads;
        // drippingAnswerTimesOut uses 6000 for upload and 3000 otherwise.
        ServiceConfig::setTimeouts(30000, 120000);
        sim::ScriptedReply reply;
        reply.hold = true;
        m_service.sim().script(kRegister, reply);
        QSignalSpy received(&m_service.sim(), &sim::OnboardingSimulator::requestReceived);
        test::TaskRun<HttpAnswer> call(ApiHelper().post(kRegister, kRegisterBody));
        // Virtual time moves only after the request has reached the simulator, so the time-out is
        // counted from the send.
        QVERIFY(received.wait(10000));

        // At 29999 ms the call is still waiting; the single extra millisecond, reaching exactly
        // 30000, ends it with TimeoutError.
        module.advance(29999);
        QVERIFY(!call.done());
        module.advance(1);
        try {
            call.result();
            QFAIL("the call did not time out");
        } catch (const TransportError& error) {
            QCOMPARE(error.code(), QNetworkReply::TimeoutError);
        }
        QVERIFY(module.toasts().isEmpty());
        // Frees the held request before the next test.
        m_service.sim().releaseHeld();
    }

    // The time-out is the longest a call waits in all, from sending to the answer's last
    // byte: an answer that keeps coming a byte at a time is cut off all the same.
    void drippingAnswerTimesOut_data() { addKindRows(); }
    // At a byte every 2 ms, the 20000 blanks take about 40 s of real time, far beyond every wait
    // here, so the answer is still arriving when the time-out falls due.
    void drippingAnswerTimesOut() {
        QFETCH(QString, kind);
        test::TestModule module;
        ServiceConfig::setTimeouts(3000, 6000);
        const int timeoutMs = kind == "upload" ? 6000 : 3000;
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        serveFrom(listener);
        test::RawTlsListener::Answer answer;
        answer.body += QByteArray(20000, ' '); // blanks after JSON are still JSON
        answer.dripMs = 2;
        listener.setAnswers({answer});
        QTemporaryDir dir;
        const QString file = writeFile(dir, "jpeg");

        test::TaskRun<HttpAnswer> call(callOf(kind, file));
        const auto settle = qScopeGuard([&] { finishCall(module, call); });
        // Past the status line and headers, into the body.
        QTRY_VERIFY_WITH_TIMEOUT(listener.bytesSent() > 400, 10000);
        // Virtual time stops 1000 ms short of the time-out (2000 of 3000, or 5000 of 6000 for
        // upload). Then bytes must keep arriving while the call stays open, so the last 1000 ms
        // shows the count runs from sending, not from the latest byte.
        module.advance(timeoutMs - 1000);
        const qint64 sent = listener.bytesSent();
        QTRY_VERIFY_WITH_TIMEOUT(listener.bytesSent() > sent + 100, 10000);
        QVERIFY(!call.done());
        module.advance(1000);
        // With the final 1000 ms, virtual time equals timeoutMs exactly.
        QTRY_VERIFY_WITH_TIMEOUT(call.done(), 5000);
        QCOMPARE(transportError(call), QNetworkReply::TimeoutError);
        QVERIFY(module.toasts().isEmpty());
    }

    // An answer beyond the size bound is not read on: the call fails as a transport error at
    // the bound, whether the answer declares its length, ends with its connection or never
    // ends (virtual time stands still here, so no time-out ends it), and neither a toast nor
    // the console holds it.
    void oversizedAnswerFails_data() {
        // Three kinds times three ways of ending gives nine rows: a declared Content-Length,
        // closing the connection, or a body that never ends.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("declared");
        QTest::addColumn<bool>("endless");
        for (const char* kind : {"post", "get", "upload"}) {
            QTest::addRow("%s, length declared", kind)
                << QString::fromLatin1(kind) << true << false;
            QTest::addRow("%s, until closed", kind) << QString::fromLatin1(kind) << false << false;
            QTest::addRow("%s, never ending", kind) << QString::fromLatin1(kind) << false << true;
        }
    }
    void oversizedAnswerFails() {
        QFETCH(QString, kind);
        QFETCH(bool, declared);
        QFETCH(bool, endless);
        test::TestModule module;
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        serveFrom(listener);
        test::RawTlsListener::Answer answer;
        // failEnvelope makes the body a few dozen bytes longer than kMaxAnswerBytes, so it is only
        // just over the bound.
        answer.body = failEnvelope(QByteArray(ApiHelper::kMaxAnswerBytes, 'x'));
        answer.declareLength = declared;
        if (endless)
            answer.endless = test::RawTlsListener::Answer::Endless::Body;
        listener.setAnswers({answer});
        QTemporaryDir dir;
        const QString file = writeFile(dir, "jpeg");

        test::TaskRun<HttpAnswer> call(callOf(kind, file));
        const auto settle = qScopeGuard([&] { finishCall(module, call); });
        QTRY_VERIFY_WITH_TIMEOUT(call.done(), 20000);
        // Going over the size bound ends the call with UnknownContentError.
        QCOMPARE(transportError(call), QNetworkReply::UnknownContentError);
        QVERIFY(module.toasts().isEmpty());
        // No run of the 'x' filler may reach the console.
        QVERIFY(!module.lines().join('\n').contains("xxxxxxxx"));
        // Reading paused at the bound: what went out is the bound and what the sockets hold.
        QVERIFY2(listener.bytesSent() < 3 * ApiHelper::kMaxAnswerBytes,
                 qPrintable(QString::number(listener.bytesSent())));
    }

    // A compressed answer is read as what it unpacks to, and within the bound once unpacked:
    // beyond it, or when Qt refuses to unpack a body that grows far beyond what was sent (a
    // thousand blanks a byte), the call fails as a transport error, and neither a toast nor the
    // console shows what came, whatever the status. A client-error status that Qt files under
    // the same error as a refused body (429) is still an answer when its body unpacks.
    void compressedAnswers_data() {
        // There are 12 bodies: the four here plus two for each of four statuses. With three kinds
        // and two encodings that gives 72 rows.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("unpacked");
        QTest::addColumn<bool>("answered");
        const QByteArray envelope =
            R"({"status":"SUCCESS","code":"","message":"nén","data":{}})";
        // The loop fills 9 MiB with pseudo-random hex digits. At four bits of content per byte
        // they compress to about half at best, so the wire carries megabytes, not a tiny bomb.
        QByteArray digits(9 * 1024 * 1024, '0');
        quint32 seed = 1;
        for (char& digit : digits) {
            seed = seed * 1103515245u + 12345u;
            digit = "0123456789abcdef"[(seed >> 16) & 0xf];
        }
        // JSON followed by 64 MiB of blanks is still valid JSON and packs very small, so only its
        // growth on unpacking decides the row.
        const QByteArray bomb = envelope + QByteArray(64 * 1024 * 1024, ' ');
        QList<std::tuple<QByteArray, QByteArray, QByteArray, bool>> bodies{
            {"small", "200 OK", envelope, true},
            {"refused by Qt", "200 OK", bomb, false},
            {"refused by Qt, server error", "500 Internal Server Error", bomb, false},
            {"beyond the bound once unpacked", "200 OK", envelope + ' ' + digits, false},
        };
        // Without a reason phrase too, as every answer over HTTP/2 comes.
        for (const QByteArray status :
             {"400 Bad Request", "404 Not Found", "429 Too Many Requests", "429"}) {
            bodies.append({"small, " + status, status, envelope, true});
            bodies.append({"refused by Qt, " + status, status, bomb, false});
        }
        for (const char* kind : {"post", "get", "upload"}) {
            for (const char* encoding : {"gzip", "deflate"}) {
                for (const auto& [name, status, unpacked, answered] : bodies)
                    QTest::addRow("%s, %s, %s", kind, encoding, name.constData())
                        << QString::fromLatin1(kind) << QByteArray(encoding) << status << unpacked
                        << answered;
            }
        }
    }
    void compressedAnswers() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, unpacked);
        QFETCH(bool, answered);
        test::TestModule module;
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        serveFrom(listener);
        test::RawTlsListener::Answer answer;
        answer.statusLine = "HTTP/1.1 " + status;
        answer.headerLines.append("Content-Encoding: " + encoding);
        // The same unpacked bytes are packed in the row's encoding.
        answer.body = encoding == "gzip" ? test::gzipped(unpacked) : test::deflated(unpacked);
        listener.setAnswers({answer});
        QTemporaryDir dir;
        const QString file = writeFile(dir, "jpeg");

        test::TaskRun<HttpAnswer> call(callOf(kind, file));
        const auto settle = qScopeGuard([&] { finishCall(module, call); });
        QTRY_VERIFY_WITH_TIMEOUT(call.done(), 20000);
        // The first three characters give the code with or without a reason phrase: both "429" and
        // "429 Too Many Requests" give 429.
        const int code = status.left(3).toInt();
        if (answered) {
            const HttpAnswer result = call.result();
            QCOMPARE(result.statusCode, code);
            QCOMPARE(result.body, unpacked);
            // Answers as any other: a POST or upload not answered with 200 shows the generic
            // text, a GET never looks at the status.
            const QStringList toasts = code != 200 && kind != "get"
                                           ? QStringList{"red: " + ApiHelper::genericErrorText()}
                                           : QStringList{};
            QCOMPARE(test::describeToasts(module.toasts()), toasts);
            return;
        }
        QVERIFY(module.toasts().isEmpty());
        // Nothing of what came reaches the console: what Qt leaves in place of a refused body
        // prints as replacement characters.
        const QString console = module.lines().join('\n');
        // Both kinds of leak are rejected: an answer line, and the replacement characters a
        // refused body would print as.
        QVERIFY2(!console.contains("API_RESPONSE") &&
                     !console.contains(QChar::ReplacementCharacter),
                 qPrintable(console.left(300)));
        // A body that is not answered must fail with UnknownContentError exactly. An answer, or
        // any other exception, fails the row with its details.
        try {
            const HttpAnswer result = call.result();
            QFAIL(qPrintable(QStringLiteral("answered %1 with %2 bytes")
                                 .arg(result.statusCode)
                                 .arg(result.body.size())));
        } catch (const TransportError& error) {
            QCOMPARE(error.code(), QNetworkReply::UnknownContentError);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    // Qt's reader has no bound of its own on what comes before the body: a header line that
    // never ends is ended by the time-out, as a silent service is.
    void endlessHeaderEndsAtTheTimeout() {
        // Only the time-out ends a header line that never ends. Checking for more than 1 MiB sent
        // with the call still open shows that no size bound applies before the body.
        test::TestModule module;
        ServiceConfig::setTimeouts(3000, 6000);
        test::RawTlsListener listener(m_service.certs().serverCertificate,
                                      m_service.certs().serverKey);
        serveFrom(listener);
        test::RawTlsListener::Answer answer;
        answer.endless = test::RawTlsListener::Answer::Endless::HeaderLine;
        listener.setAnswers({answer});

        test::TaskRun<HttpAnswer> call(ApiHelper().get(kProvinces));
        const auto settle = qScopeGuard([&] { finishCall(module, call); });
        QTRY_VERIFY_WITH_TIMEOUT(listener.bytesSent() > 1024 * 1024, 10000);
        QVERIFY(!call.done());
        // 3000 ms is the GET time-out set above.
        module.advance(3000);
        QTRY_VERIFY_WITH_TIMEOUT(call.done(), 5000);
        QCOMPARE(transportError(call), QNetworkReply::TimeoutError);
        QVERIFY(module.toasts().isEmpty());
    }

    // The console shows the start of a long body and says how much it left out; the toast
    // shows the start of a long message.
    void longAnswersAreCutWhereShown() {
        // A message of "Lỗi " plus 300 000 'ệ' makes both the raw answer and the message line
        // long.
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.failMessage = QStringLiteral("Lỗi ") + QString(300'000, u'ệ');
        m_service.sim().script(kRegister, reply);
        await(ApiHelper().post(kRegister, kRegisterBody));

        // The two answer lines are the raw JSON and the message. Both must be under 5000
        // characters and end with the cut note.
        const QStringList answers = module.lines().filter("API_RESPONSE: ");
        QCOMPARE(answers.size(), 2);
        for (const QString& line : answers) {
            QVERIFY2(line.size() < 5000, qPrintable(QString::number(line.size())));
            QVERIFY2(line.contains(QRegularExpression(" \\(cut: \\d+ more characters\\)$")),
                     qPrintable(line.right(80)));
        }
        // The message line keeps the start of the message.
        QVERIFY(answers[1].startsWith("API_RESPONSE: Lỗi ệệệ"));
        const auto toasts = module.toasts();
        QCOMPARE(toasts.size(), 1);
        // The toast keeps the start of the message, ends with an ellipsis and stays under 1000
        // characters.
        QVERIFY(toasts.first().first.startsWith("Lỗi ệệệ"));
        QVERIFY(toasts.first().first.endsWith(u'…'));
        QVERIFY(toasts.first().first.size() < 1000);
    }

    // The module closes, or its host ends, while the service holds its calls: every call fails
    // at once as cancelled and no HTTP client is left behind, without an event loop to run.
    void abortAllEndsEveryCallInFlight() {
        // Both calls are held by the simulator, so they are still in flight when abortAll runs.
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.hold = true;
        m_service.sim().script(kRegister, reply);
        m_service.sim().script(kProvinces, reply);
        QSignalSpy received(&m_service.sim(), &sim::OnboardingSimulator::requestReceived);
        test::TaskRun<HttpAnswer> post(ApiHelper().post(kRegister, kRegisterBody));
        test::TaskRun<HttpAnswer> get(ApiHelper().get(kProvinces));
        // Waits until both requests have reached the simulator before counting the calls in
        // flight.
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(ApiHelper::callsInFlight(), 2);

        ApiHelper::abortAll();
        // These checks come straight after abortAll, with no event loop in between: the count is
        // zero and both tasks are already done.
        QCOMPARE(ApiHelper::callsInFlight(), 0);
        for (auto* call : {&post, &get}) {
            QVERIFY(call->done());
            try {
                call->result();
                QFAIL("the call was not aborted");
            } catch (const TransportError& error) {
                // Aborted calls end as OperationCanceledError, and no toast is shown.
                QCOMPARE(error.code(), QNetworkReply::OperationCanceledError);
            }
        }
        QVERIFY(module.toasts().isEmpty());
        // Releases the held requests the aborted calls left at the simulator.
        m_service.sim().releaseHeld();
    }
};

// Builds a main on QCoreApplication, with no GUI. The moc include supplies the Q_OBJECT metadata
// for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestApiHelper)
#include "tst_api_helper.moc"
