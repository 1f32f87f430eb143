/*
 * Runs the simulated onboarding service over HTTPS and decides, for each request, what goes back.
 * Server copies every Qt request into a ReceivedRequest and a shared Pending holding the responder
 * and socket, then hands both to handle. handle logs the request, takes the next scripted reply
 * for its route and computes the normal answer from the leads. It restores the leads when the
 * script or the answer means failure, overlays the script's changes and calls send, which holds,
 * delays, truncates or writes the reply. Leads are kept by phone, presets fill a lead when it is
 * first created, and bearer tokens lead back to it.
 */
#include "onboarding_simulator.h"

#include "simulator_internal.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHostAddress>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <stdexcept>

namespace ekyc::sim {

namespace {

// Any method other than the five listed is recorded as OTHER.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    default:
        return "OTHER";
    }
}

// Turns a request or scripted path into a key of m_scripts by cutting the query and all leading
// slashes, so '/user-api/x?y=1' becomes 'user-api/x'.
QString routeOf(QString path) {
    if (const qsizetype query = path.indexOf(u'?'); query >= 0)
        path.truncate(query); // a scripted path may carry its query
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == u'/')
        ++start;
    return path.mid(start);
}

// Any one of these makes handle restore the leads as they were before the request.
bool isFailure(const ScriptedReply& reply) {
    return reply.failMessage || reply.httpStatus != 200 || reply.rawBody || reply.dropConnection;
}

} // namespace

// Returns the first header whose name matches, ignoring case.
QByteArray ReceivedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Absent keys keep the defaults of ScriptedReply, and a key of the wrong type throws from get or
// value.
ScriptedReply ScriptedReply::fromJson(const nlohmann::json& json) {
    ScriptedReply reply;
    reply.httpStatus = json.value("status", 200);
    if (json.contains("fail")) {
        QString message = QString::fromStdString(json.at("fail").get<std::string>());
        // "failLength": the message repeated to that many characters (a hostile service's).
        const qsizetype length = json.value("failLength", qsizetype(0));
        // With fail "ab" and failLength 5, the message is repeated 5/2+1 = 3 times to "ababab" and
        // cut to "ababa"; a length not above the message's size leaves it as it is.
        if (length > message.size() && !message.isEmpty())
            message = message.repeated(length / message.size() + 1).left(length);
        reply.failMessage = message;
    }
    if (json.contains("code"))
        reply.code = QString::fromStdString(json.at("code").get<std::string>());
    if (json.contains("body"))
        reply.rawBody = QByteArray::fromStdString(json.at("body").get<std::string>());
    reply.contentType = QByteArray::fromStdString(json.value("contentType", std::string{}));
    if (json.contains("set")) {
        // Each key of "set" is a JSON pointer into the answer, and each value is what handle
        // writes there.
        for (const auto& [pointer, value] : json.at("set").items())
            reply.set.emplace_back(pointer, nlohmann::ordered_json(value));
    }
    if (json.contains("remove"))
        reply.remove = json.at("remove").get<std::vector<std::string>>();
    reply.delayMs = json.value("delayMs", 0);
    reply.hold = json.value("hold", false);
    reply.dropConnection = json.value("drop", false);
    return reply;
}

class OnboardingSimulator::Server final : public QAbstractHttpServer {
public:
    explicit Server(OnboardingSimulator* owner)
        : m_owner(owner) {}

protected:
    // Copies what handle needs out of the Qt request and puts the responder and socket into a
    // shared Pending, which can outlive this call for delayed or held replies. It returns true, so
    // every request counts as handled.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        ReceivedRequest received;
        received.method = methodName(request.method());
        received.path = request.url().path(QUrl::FullyEncoded);
        received.query = request.url().query(QUrl::FullyEncoded);
        for (const auto& [name, value] : request.headers())
            received.headers.append({name, value});
        received.body = request.body();

        auto pending = std::make_shared<Pending>();
        pending->responder.emplace(makeResponder(request, socket));
        pending->socket = socket;
        m_owner->handle(received, std::move(pending));
        return true;
    }

    // Qt calls this only when handleRequest returns false, which it does not do here.
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    OnboardingSimulator* m_owner;
};

OnboardingSimulator::OnboardingSimulator(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<Server>(this)) {}

OnboardingSimulator::~OnboardingSimulator() = default;

// TLS is set up before listening, so the first connection already uses it; the port listen
// returns, 0 on failure, is stored for baseUrl.
quint16 OnboardingSimulator::listen(const QSslCertificate& certificate, const QSslKey& key,
                                    quint16 port) {
    m_server->sslSetup(certificate, key);
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString OnboardingSimulator::baseUrl() const {
    return QStringLiteral("https://127.0.0.1:%1/").arg(m_port);
}

// Replies queue per route in the order they were scripted, and handle uses the front one.
void OnboardingSimulator::script(const QString& path, const ScriptedReply& reply, int times) {
    m_scripts[routeOf(path)].emplace_back(reply, times);
}

void OnboardingSimulator::clearScripts() {
    m_scripts.clear();
}

void OnboardingSimulator::loadScenario(const nlohmann::json& scenario) {
    // A confirmed lead is created at once with a token, which is discarded here; otherwise only
    // the preset is stored for a later register. Missing fields take the defaults shown, and
    // "times" defaults to 1.
    for (const auto& lead : scenario.value("leads", nlohmann::json::array())) {
        LeadPreset preset;
        preset.phone = QString::fromStdString(lead.at("phone").get<std::string>());
        preset.pid = QString::fromStdString(lead.value("pid", std::string{}));
        preset.lastStep = QString::fromStdString(lead.value("lastStep", std::string{}));
        preset.type = QString::fromStdString(lead.value("type", std::string{"NORMAL"}));
        preset.registerCode =
            QString::fromStdString(lead.value("registerCode", std::string{"LEAD-01"}));
        if (lead.value("confirmed", false))
            createLead(preset);
        else
            presetLead(preset);
    }
    for (const auto& reply : scenario.value("replies", nlohmann::json::array())) {
        script(QString::fromStdString(reply.at("path").get<std::string>()),
               ScriptedReply::fromJson(reply), reply.value("times", 1));
    }
}

void OnboardingSimulator::loadScenarioFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the scenario " + path.toStdString());
    loadScenario(nlohmann::json::parse(file.readAll().toStdString()));
}

// Replaces any earlier preset of the phone, and for a lead that already exists copies lastStep,
// type and register code into it; pid is not touched here.
void OnboardingSimulator::presetLead(const LeadPreset& preset) {
    m_presets.insert(preset.phone, preset);
    if (auto it = m_leads.find(preset.phone); it != m_leads.end()) {
        it->second.lastStep = preset.lastStep;
        it->second.type = preset.type;
        it->second.registerCode = preset.registerCode;
    }
}

// Goes through presetLead first, so leadFor finds the preset when it creates the lead; the
// returned token is what a test hands to the module.
QString OnboardingSimulator::createLead(const LeadPreset& preset) {
    presetLead(preset);
    Lead& lead = leadFor(preset.phone, preset.pid);
    return newToken(lead);
}

bool OnboardingSimulator::setLeadState(const QString& phone, const QString& lastStep,
                                       const QString& type) {
    auto it = m_leads.find(phone);
    if (it == m_leads.end())
        return false;
    it->second.lastStep = lastStep;
    it->second.type = type;
    return true;
}

QString OnboardingSimulator::leadLastStep(const QString& phone) const {
    auto it = m_leads.find(phone);
    return it == m_leads.end() ? QString() : it->second.lastStep;
}

QString OnboardingSimulator::leadAccountNumber(const QString& phone) const {
    auto it = m_leads.find(phone);
    return it == m_leads.end() ? QString() : it->second.accountNumber;
}

nlohmann::ordered_json OnboardingSimulator::finalResult(const QString& phone) const {
    auto it = m_leads.find(phone);
    return it == m_leads.end() ? nlohmann::ordered_json() : it->second.finalResult;
}

void OnboardingSimulator::clearReceived() {
    m_requests.clear();
    m_uploads.clear();
}

int OnboardingSimulator::heldCount() const {
    return int(m_held.size());
}

// m_held is emptied before any reply is sent, so the loop works on its own list; clearing hold and
// delay lets each reply go out at once.
void OnboardingSimulator::releaseHeld() {
    auto held = std::move(m_held);
    m_held.clear();
    for (const auto& pending : held) {
        pending->scripted->hold = false;
        pending->scripted->delayMs = 0;
        send(pending, pending->answer, &*pending->scripted);
    }
}

// Returns the phone's lead, creating it with the next id (from 1000) and step "1-0", or with the
// preset's step, type and register code when a preset exists; a non-empty pid replaces the stored
// one on every call.
OnboardingSimulator::Lead& OnboardingSimulator::leadFor(const QString& phone, const QString& pid) {
    auto it = m_leads.find(phone);
    if (it == m_leads.end()) {
        Lead lead;
        lead.id = m_nextId++;
        lead.phone = phone;
        lead.lastStep = QStringLiteral("1-0");
        if (auto preset = m_presets.constFind(phone); preset != m_presets.constEnd()) {
            lead.lastStep = preset->lastStep;
            lead.type = preset->type;
            lead.registerCode = preset->registerCode;
        }
        it = m_leads.emplace(phone, lead).first;
    }
    if (!pid.isEmpty())
        it->second.pid = pid;
    return it->second;
}

// Compares every lead's token with the text after "Bearer "; leads without a token never match,
// and a missing header or another scheme gives null.
OnboardingSimulator::Lead* OnboardingSimulator::leadByToken(const QByteArray& authorization) {
    if (!authorization.startsWith("Bearer "))
        return nullptr;
    const QString token = QString::fromUtf8(authorization.mid(7));
    for (auto& [phone, lead] : m_leads) {
        if (!lead.jwt.isEmpty() && lead.jwt == token)
            return &lead;
    }
    return nullptr;
}

// Makes a token of the form "sim.<id>.<32 hex digits>", which replaces the lead's old one, so the
// old token no longer matches in leadByToken.
QString OnboardingSimulator::newToken(Lead& lead) {
    lead.jwt =
        QStringLiteral("sim.%1.%2").arg(lead.id).arg(QUuid::createUuid().toString(QUuid::Id128));
    return lead.jwt;
}

// Records the request, takes a scripted reply, computes the normal answer with a copy of the leads
// kept aside, then rolls back and overlays the scripted changes before send.
void OnboardingSimulator::handle(const ReceivedRequest& request, std::shared_ptr<Pending> pending) {
    m_requests.append(request);
    const QString route = routeOf(request.path);
    emit requestReceived(route);

    std::optional<ScriptedReply> scripted;
    if (auto it = m_scripts.find(route); it != m_scripts.end() && !it->second.empty()) {
        // A count of 1 is used up by this request, while a count of 0 or below is never used up,
        // so -1 serves every request.
        auto& [reply, times] = it->second.front();
        scripted = reply;
        if (times > 0 && --times == 0)
            it->second.erase(it->second.begin());
    }

    // A rejected or broken answer leaves the lead as it was.
    const auto leadsBefore = m_leads;
    Answer answer;
    try {
        answer = this->answer(request, route);
    } catch (const std::exception& error) {
        // A request the simulator cannot handle is the service's fault, not the test's crash.
        m_leads = leadsBefore;
        answer.status = 500;
        answer.json = {{"status", "FAIL"}, {"code", "500"}, {"message", error.what()}};
    }
    if (scripted && isFailure(*scripted))
        m_leads = leadsBefore;

    if (scripted) {
        if (scripted->failMessage) {
            answer.json["status"] = "FAIL";
            answer.json["message"] = scripted->failMessage->toStdString();
        }
        if (scripted->code)
            answer.json["code"] = scripted->code->toStdString();
        for (const auto& [pointer, value] : scripted->set)
            answer.json[nlohmann::ordered_json::json_pointer(pointer)] = value;
        for (const auto& pointer : scripted->remove) {
            const nlohmann::ordered_json::json_pointer path(pointer);
            // Pointers that are absent are skipped; otherwise the last key is erased from its
            // parent object.
            if (answer.json.contains(path))
                answer.json[path.parent_pointer()].erase(path.back());
        }
        // A scripted status of 200 keeps the computed status, for example 500 after an exception.
        if (scripted->httpStatus != 200)
            answer.status = scripted->httpStatus;
        // A raw body replaces the JSON entirely when send writes it.
        if (scripted->rawBody) {
            answer.raw = scripted->rawBody;
            answer.contentType = scripted->contentType.isEmpty()
                                     ? QByteArrayLiteral("text/html; charset=utf-8")
                                     : scripted->contentType;
        }
    }
    // A default ScriptedReply is stored when nothing was scripted, so send always has a reply to
    // read; the answer is stored as well for replies sent later.
    pending->scripted = scripted ? scripted : std::optional<ScriptedReply>(ScriptedReply{});
    pending->answer = answer;
    send(pending, answer, &*pending->scripted);
}

void OnboardingSimulator::send(const std::shared_ptr<Pending>& pending, const Answer& answer,
                               const ScriptedReply* scripted) {
    // Held replies wait in m_held until releaseHeld; everything they need is already stored in
    // pending.
    if (scripted->hold) {
        m_held.push_back(pending);
        return;
    }
    if (scripted->delayMs > 0) {
        // `scripted` may point into `pending`, which the undelayed copy replaces.
        const int delayMs = scripted->delayMs;
        ScriptedReply now = *scripted;
        now.delayMs = 0;
        pending->scripted = now;
        // The timer is tied to this object, so it does not fire after the simulator is destroyed;
        // pending is captured by value and lives until the timer runs.
        QTimer::singleShot(delayMs, this, [this, pending] {
            send(pending, pending->answer, &*pending->scripted);
        });
        return;
    }
    if (!pending->socket)
        return; // the client gave up

    const QByteArray body =
        answer.raw ? *answer.raw : QByteArray::fromStdString(answer.json.dump());
    const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
    // The announced length is 64 bytes more than the body and only half the body is written before
    // the socket closes, so the client sees the connection lost mid-answer.
    if (scripted->dropConnection) {
        pending->responder->writeStatusLine(status);
        pending->responder->writeHeaders(
            {{"Content-Type", answer.contentType},
             {"Content-Length", QByteArray::number(body.size() + 64)}});
        pending->responder->writeBody(body.left(body.size() / 2));
        pending->socket->disconnectFromHost();
        return;
    }
    // In the normal case the whole body goes out in one write with the answer's status and content
    // type.
    pending->responder->write(body, {{"Content-Type", answer.contentType}}, status);
}

} // namespace ekyc::sim
