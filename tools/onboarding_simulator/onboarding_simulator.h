#pragma once

// The onboarding service on the developer's machine: a real HTTPS server on 127.0.0.1 that
// speaks every path, key and code the module uses, keeps each lead in memory and can be told
// how to misbehave. Tests link the library `onboarding_simulator`; the executable of the same
// name serves the demo host.
//
// Starting it from a test (certificates are made with the openssl CLI at run time):
//
//     auto certs = ekyc::sim::TestCertificates::generate();        // throws when openssl fails
//     ekyc::sim::OnboardingSimulator sim;
//     QVERIFY(sim.listen(certs.serverCertificate, certs.serverKey) != 0);   // port 0: any free
//     port ekyc::ServiceConfig::setService({sim.baseUrl(), sim.baseUrl(), sim.baseUrl()},
//                                     {certs.caCertificate});      // module now trusts the test CA
//
// Scripting the next answer of a path (path as the module writes it, without leading "/" and
// without the query; every scripted answer is used once unless `times` says otherwise, -1 for
// every request):
//
//     ScriptedReply r;  r.failMessage = "Số điện thoại không hợp lệ";  // status "FAIL" + message
//     r.httpStatus = 500;                                              // HTTP status
//     r.rawBody = "<html>Bad gateway</html>";                          // non-JSON body
//     r.set = {{"/data/id", "12"}};                                    // wrong type in a field
//     r.remove = {"/path"};                                            // drop a key
//     r.delayMs = 2000;                                                // slow answer (real time)
//     r.hold = true;        // no answer until releaseHeld(); pair with the module's time-out
//     r.dropConnection = true;                                         // closed mid-answer
//     sim.script("user-api/lead-auth/public/api/register", r);
//
// Leads: register + confirmOTP work as the real service does; the OTP is always
// OnboardingSimulator::testOtp ("123456"). To start a test at a later step, make a lead that
// already passed the OTP and use its token:
//
//     QString jwt = sim.createLead({.phone = "0912345678", .pid = "012345678901",
//                                   .lastStep = "3-3", .type = "SPECIAL"});
//     ekyc::AppData::instance().setValue("JWT", jwt);
//
// `presetLead` instead prepares what a later register of that phone answers (lastStep, type,
// the register code: "LEAD-01", "LEAD-09", or any other code to hand out a token at once), and
// `setLeadState` changes lastStep/type of a known lead.
//
// What the module sent: `requests()` (raw path with its slashes, query, headers in the order
// received, body) and `uploads()` (field name, file name, media type and bytes of each part of
// the card and video uploads); `finalResult(phone)` is the result the confirmed final OTP
// answered for that lead, which the module hands to its host.
//
// A JSON scenario file (executable: --scenario FILE; tests: loadScenario) holds the same:
//     {"leads":   [{"phone": "0912345678", "pid": "012345678901", "lastStep": "4-1",
//                   "type": "NORMAL", "registerCode": "LEAD-01", "confirmed": false}],
//      "replies": [{"path": "user-api/lead-auth/public/api/register", "times": 1,
//                   "status": 500, "fail": "message", "code": "LEAD-05", "body": "<html/>",
//                   "contentType": "text/html", "set": {"/data/id": "12"}, "remove": ["/path"],
//                   "delayMs": 0, "hold": false, "drop": false}]}
//
// Web pages: "contract?token=<jwt>" (title "Hợp đồng mở tài khoản"; an unknown token gets 401
// and the title "Phiên làm việc đã hết hạn"), "tutorial" (title "Hướng dẫn mở tài khoản") and
// the card pictures "user-api/lead-auth/public/api/card/images?fileName=<name>" (PNG) and a
// logo for the host's settings, "host/logo.png" (PNG).

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTemporaryDir;

namespace ekyc::sim {

// A CA and a server certificate for 127.0.0.1 and localhost signed by it, made with the
// openssl command-line tool.
struct TestCertificates {
    QSslCertificate caCertificate;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
    QString caCertificatePath;
    QString serverCertificatePath;
    QString serverKeyPath;

    // Writes into `directory` (kept), or into a temporary directory that lives as long as the
    // returned value and its copies. Throws std::runtime_error when openssl is missing or fails.
    static TestCertificates generate(const QString& directory = {});
    // Reads what generate() wrote into `directory` earlier (valid for a year); nullopt when a
    // file is missing or a certificate is not valid now.
    static std::optional<TestCertificates> load(const QString& directory);

private:
    std::shared_ptr<QTemporaryDir> m_temporary;
};

struct ScriptedReply {
    int httpStatus = 200;
    std::optional<QString> failMessage;
    std::optional<QString> code;
    std::optional<QByteArray> rawBody;
    QByteArray contentType; // of rawBody; "text/html; charset=utf-8" when empty
    std::vector<std::pair<std::string, nlohmann::ordered_json>> set;
    std::vector<std::string> remove;
    int delayMs = 0;
    bool hold = false;
    bool dropConnection = false;

    // Throws nlohmann::json::exception on a malformed entry.
    static ScriptedReply fromJson(const nlohmann::json& json);
};

struct LeadPreset {
    QString phone;
    QString pid;
    QString lastStep;
    QString type = QStringLiteral("NORMAL");
    QString registerCode = QStringLiteral("LEAD-01");
};

struct ReceivedRequest {
    QByteArray method;
    QString path; // as received, slashes included
    QString query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const; // case-insensitive; empty when absent
};

struct ReceivedUpload {
    QString path;
    QString phone;
    QByteArray fieldName;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray bytes;
    int partCount = 0;
};

class OnboardingSimulator : public QObject {
    Q_OBJECT

public:
    static constexpr const char* testOtp = "123456";
    // Where it serves a logo for a host to name in its settings (PNG, three times as wide as
    // high), as a bank's own site would.
    static constexpr const char* hostLogoPath = "host/logo.png";

    explicit OnboardingSimulator(QObject* parent = nullptr);
    ~OnboardingSimulator() override;

    // Listens on 127.0.0.1 with TLS; returns the port, 0 when it cannot listen.
    quint16 listen(const QSslCertificate& certificate, const QSslKey& key, quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const; // "https://127.0.0.1:<port>/"

    void script(const QString& path, const ScriptedReply& reply, int times = 1);
    void clearScripts();
    // Throws std::runtime_error (file) or nlohmann::json::exception (content) when malformed.
    void loadScenario(const nlohmann::json& scenario);
    void loadScenarioFile(const QString& path);

    void presetLead(const LeadPreset& preset);
    QString createLead(const LeadPreset& preset); // an OTP-confirmed lead; returns its token
    bool setLeadState(const QString& phone, const QString& lastStep, const QString& type);
    QString leadLastStep(const QString& phone) const;
    // The account number the lead's choice (or decline) of step two took; empty before it.
    QString leadAccountNumber(const QString& phone) const;
    // The result of the lead's confirmed final OTP (the answer's "data"); null before it.
    nlohmann::ordered_json finalResult(const QString& phone) const;

    const QList<ReceivedRequest>& requests() const { return m_requests; }
    const QList<ReceivedUpload>& uploads() const { return m_uploads; }
    void clearReceived();

    int heldCount() const;
    void releaseHeld();

signals:
    void requestReceived(const QString& path);

private:
    struct Lead;
    struct Answer;
    struct Pending;
    class Server;
    friend class Server;

    void handle(const ReceivedRequest& request, std::shared_ptr<Pending> pending);
    Answer answer(const ReceivedRequest& request, const QString& route);
    Answer answerPrivate(const ReceivedRequest& request, const QString& route, Lead& lead);
    Answer answerUpload(const ReceivedRequest& request, const QString& route, Lead& lead);
    Answer answerPage(const ReceivedRequest& request, const QString& route);
    void send(const std::shared_ptr<Pending>& pending, const Answer& answer,
              const ScriptedReply* scripted);
    Lead& leadFor(const QString& phone, const QString& pid);
    Lead* leadByToken(const QByteArray& authorization);
    QString newToken(Lead& lead);
    static Answer notFound(const QString& route);
    // The lead payload of the register and OTP answers.
    static nlohmann::ordered_json stepOneData(const Lead& lead, const QString& phoneInput,
                                              const QString& phoneDB, const QString& phoneT24,
                                              const QString& jwt, const QString& session);

    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
    int m_nextId = 1000;
    std::map<QString, Lead> m_leads; // by phone
    QHash<QString, LeadPreset> m_presets;
    std::map<QString, std::vector<std::pair<ScriptedReply, int>>> m_scripts;
    QList<ReceivedRequest> m_requests;
    QList<ReceivedUpload> m_uploads;
    std::vector<std::shared_ptr<Pending>> m_held;
};

} // namespace ekyc::sim
