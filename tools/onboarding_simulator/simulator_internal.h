#pragma once

#include "onboarding_simulator.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

namespace ekyc::sim {

using Json = nlohmann::ordered_json;

struct OnboardingSimulator::Lead {
    int id = 0;
    QString phone;
    QString pid;
    QString partnerCode;
    QString channel;
    QString type = QStringLiteral("NORMAL");
    QString lastStep;
    QString registerCode = QStringLiteral("LEAD-01");
    QString session;      // OTP session of the pending OTP
    QString finalSession; // OTP session of the final OTP
    QString jwt;
    QString accountNumber;
    QString onlineFee = QStringLiteral("0");
    Json personal = Json::object(); // last step-4.1 request
    Json services = Json::object(); // last step-4.2 request
    Json finalResult;               // the result of the confirmed final OTP
};

struct OnboardingSimulator::Answer {
    int status = 200;
    Json json;
    std::optional<QByteArray> raw;
    QByteArray contentType = "application/json";
};

// One request waiting for its answer. The socket belongs to the HTTP server and may be gone
// by the time a delayed or held answer is written.
struct OnboardingSimulator::Pending {
    std::optional<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
    Answer answer;
    std::optional<ScriptedReply> scripted;
};

// Multipart form data as the service reads it.
struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray body;
};
std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentType,
                                                   const QByteArray& body);

// Reference data of the service.
Json provinces(bool withBranchesOnly);
Json cardProducts();
// The name a card type is shown by, from the card list the service offers.
QString cardDisplayName(const QString& cardType);
Json referralHolder(const QString& code);
QByteArray cardPicture(const QString& fileName);

} // namespace ekyc::sim
