#include "apis/api_helper.h"

#include "apis/api_error.h"
#include "apis/models/base_response_model.h"
#include "apis/reply_bounds.h"
#include "apis/service_config.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/console.h"
#include "helpers/sending_page.h"
#include "helpers/toast_helper.h"
#include "platform/platform_info.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>

#include <qcoro/qcoronetworkreply.h>

#include <utility>

namespace ekyc {

namespace {

const QString kJsonType = QStringLiteral("application/json");
const QString kMultipartType = QStringLiteral("multipart/form-data");
const QString kVideoPath = QStringLiteral("user-api/lead-auth/private/api/pid/liveness");

enum class Log { Answer, RequestOnly };

// The HTTP clients of the calls in flight, which ApiHelper::abortAll ends.
QSet<QNetworkAccessManager*>& clientsInFlight() {
    static QSet<QNetworkAccessManager*> clients;
    return clients;
}

// One HTTP client per request, closed when the request is done. The coroutine resumes from
// inside the reply's finished signal, so the client (and with it the reply) is deleted later,
// not while that signal is still being delivered. A client that abortAll has deleted already
// is left alone.
class Client {
public:
    Client() { clientsInFlight().insert(m_manager); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() {
        if (!m_manager)
            return;
        clientsInFlight().remove(m_manager);
        m_manager->deleteLater();
    }
    QNetworkAccessManager* operator->() const { return m_manager; }
    QNetworkAccessManager* get() const { return m_manager; }

private:
    QPointer<QNetworkAccessManager> m_manager = new QNetworkAccessManager;
};

// A header value may come from the host's settings or the service (the token): a CR or LF in
// it would end the header and start one of the sender's choosing. Control characters are left
// out and one line says which header lost them.
QString headerValue(const QString& name, const QString& value) {
    QString clean;
    clean.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            clean.append(c);
    }
    if (clean.size() != value.size())
        Console::print(QStringLiteral("API_REQUEST: control characters left out of the header ") +
                       name);
    return clean;
}

QNetworkRequest makeRequest(const QString& url, const HeaderList& headers) {
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers) {
        // An empty value is still sent (a null one would drop the header).
        QByteArray bytes = value.toUtf8();
        if (bytes.isNull())
            bytes = QByteArray("");
        request.setRawHeader(name.toUtf8(), bytes);
    }
    request.setSslConfiguration(ServiceConfig::sslConfiguration());
    // The token must not travel to another host: a redirect is followed only within the
    // service's own scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// The message Qt gives the error it files an error status under. Qt writes it in English
// whatever the language, after the address and the reason phrase (or, in later versions and
// without a phrase, the code).
bool isStatusMessage(const QNetworkReply& reply, int code) {
    const QString url = reply.url().toString();
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString withReason =
        QStringLiteral("Error transferring %1 - server replied: %2").arg(url, reason);
    const QString withCode =
        QStringLiteral("Error transferring %1 - server replied with status code %2")
            .arg(url, QString::number(code));
    const QString message = reply.errorString();
    return message == withReason || message == withCode;
}

// A reply that carries an HTTP status is an answer, whatever error Qt files an error status
// under (a 400 or 418 as a protocol error, a 407 as a proxy error, a 404 as a content error).
// An error that comes with a success or redirect status, or a content error with a server
// error status, is none of those: the body broke off or could not be read as it came (Qt
// refuses to unpack a compressed body that grows far beyond what was sent, and leaves bytes
// the service never sent in its place). Those, and a reply that ended short of a status or
// broke off in the network layer after it (a dropped connection mid-body), are transport
// failures.
//
// A client-error status without an error of its own (429, 422) is filed under the same content
// error as a refused body, and a refused body keeps that error whatever the status: a compressed
// client-error reply with that error is an answer only when the error is the status's own, told
// by its message. A plain body is never refused, so its answers do not depend on the message.
bool isTransportFailure(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    const int code = status.toInt();
    if (code < 400)
        return true;
    if (error == QNetworkReply::UnknownContentError) {
        if (code >= 500)
            return true;
        const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
        const bool compressed =
            !encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0;
        if (compressed && !isStatusMessage(reply, code))
            return true;
    }
    if (error == QNetworkReply::ProxyAuthenticationRequiredError)
        return false;
    return error < QNetworkReply::ContentAccessDenied;
}

// The answer of a finished reply, or the transport failure that ended it.
HttpAnswer answerOf(QNetworkReply* reply, const ReplyBounds& bounds) {
    const QString url = reply->url().toString();
    switch (bounds.broken()) {
    case ReplyBounds::Broken::Timeout:
        throw TransportError(QNetworkReply::TimeoutError,
                             QStringLiteral("No whole answer within %1 ms from %2")
                                 .arg(bounds.timeoutMs())
                                 .arg(url));
    case ReplyBounds::Broken::TooLarge:
        throw TransportError(QNetworkReply::UnknownContentError,
                             QStringLiteral("An answer larger than %1 bytes from %2")
                                 .arg(bounds.maxBytes())
                                 .arg(url));
    case ReplyBounds::Broken::No:
        break;
    }
    if (isTransportFailure(*reply))
        throw TransportError(reply->error(), reply->errorString());
    return HttpAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll(), reply->rawHeaderPairs()};
}

// Waits for the whole answer. Everything that builds temporaries stays outside the
// co_await expression (GCC 12 mishandles temporaries there).
QCoro::Task<HttpAnswer> finish(QNetworkReply* reply, int timeoutMs) {
    const QPointer<ReplyBounds> bounds =
        ReplyBounds::watch(reply, timeoutMs, ApiHelper::kMaxAnswerBytes);
    co_await reply;
    co_return answerOf(reply, *bounds);
}

QNetworkReply* startUpload(QNetworkAccessManager* manager, const QString& url, HeaderList headers,
                           const QString& filePath, const QString& fileName,
                           const QString& mediaType) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw UploadFileError(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(fileName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, mediaType);
    part.setBody(file.readAll());

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, manager);
    multipart->append(part);
    for (auto& [name, value] : headers) {
        if (name == QLatin1String("Content-Type"))
            value += QStringLiteral("; boundary=") + QString::fromLatin1(multipart->boundary());
    }
    return manager->post(makeRequest(url, headers), multipart);
}

// A rejection is shown only while the page that sent the call still concerns the customer: on
// the page they went to instead it would be about nothing there, and would take their next tap.
void showRejection(const SendingPage& sender, const QString& message) {
    if (sender.concernsCustomer())
        ToastHelper::showError(message);
}

QCoro::Task<HttpAnswer> sendGet(QString url, HeaderList headers, Log log) {
    const SendingPage sender = SendingPage::current();
    Console::print(QStringLiteral("API_REQUEST: ") + url);
    Client client;
    QNetworkReply* reply = client->get(makeRequest(url, headers));
    const HttpAnswer answer = co_await finish(reply, ServiceConfig::jsonTimeoutMs());
    if (log == Log::Answer)
        Console::print(QStringLiteral("API_RESPONSE: ") + answer.text());
    const auto envelope = BaseResponseModel::fromJson(parseJsonObject(answer.body));
    if (envelope.status == QLatin1String("FAIL"))
        showRejection(sender, envelope.message);
    co_return answer;
}

QCoro::Task<HttpAnswer> sendPost(QString url, HeaderList headers, std::optional<QString> body) {
    const SendingPage sender = SendingPage::current();
    Console::print(QStringLiteral("API_REQUEST: ") + url);
    if (body)
        Console::print(QStringLiteral("API_REQUEST: ") + *body);
    Client client;
    const QByteArray payload = body ? body->toUtf8() : QByteArray();
    QNetworkReply* reply = client->post(makeRequest(url, headers), payload);
    const HttpAnswer answer = co_await finish(reply, ServiceConfig::jsonTimeoutMs());
    // The envelope is read before the status: a body that is no envelope (a proxy's error
    // page) fails the call without a toast, whatever its status.
    const auto envelope = BaseResponseModel::fromJson(parseJsonObject(answer.body));
    Console::print(QStringLiteral("API_RESPONSE: ") + answer.text());
    Console::print(QStringLiteral("API_RESPONSE: ") + envelope.message);
    if (answer.statusCode != 200)
        showRejection(sender, ApiHelper::genericErrorText());
    else if (envelope.status == QLatin1String("FAIL"))
        showRejection(sender, envelope.message);
    co_return answer;
}

QCoro::Task<HttpAnswer> sendFile(QString url, HeaderList headers, QString filePath,
                                 QString fileName, QString mediaType) {
    const SendingPage sender = SendingPage::current();
    Client client;
    QNetworkReply* reply = startUpload(client.get(), url, headers, filePath, fileName, mediaType);
    const HttpAnswer answer = co_await finish(reply, ServiceConfig::uploadTimeoutMs());
    Console::print(QStringLiteral("API_RESPONSE: ") + answer.text());
    if (answer.statusCode != 200)
        showRejection(sender, ApiHelper::genericErrorText());
    co_return answer;
}

} // namespace

QByteArray HttpAnswer::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void ApiHelper::abortAll() {
    QList<QPointer<QNetworkAccessManager>> clients;
    for (QNetworkAccessManager* client : std::exchange(clientsInFlight(), {}))
        clients.append(client);
    // Each aborted reply finishes at once and its call fails, inside abort().
    for (const auto& client : std::as_const(clients)) {
        if (!client)
            continue;
        const auto replies = client->findChildren<QNetworkReply*>();
        for (const QPointer<QNetworkReply> reply : replies) {
            if (reply && reply->isRunning())
                reply->abort();
        }
    }
    // No event loop may be left to run the clients' deleteLater: the module or its host is
    // ending. Deleted now, each stops its network thread here, not during static destruction.
    for (const auto& client : std::as_const(clients))
        delete client.data();
}

int ApiHelper::callsInFlight() {
    return int(clientsInFlight().size());
}

QString ApiHelper::genericErrorText() {
    return QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
}

QString ApiHelper::clientId() {
    return PlatformInfo::current().isIOS() ? QStringLiteral("MOBILE_DAX/ios")
                                           : QStringLiteral("MOBILE_DAX/android");
}

QString ApiHelper::getUrl() const {
    return ServiceConfig::baseUrl(AppConfig::instance().env().value_or(QString()));
}

QString ApiHelper::getJWT() const {
    return AppData::instance().getValue(QStringLiteral("JWT")).value_or(QString());
}

HeaderList ApiHelper::headers(const QString& contentType) const {
    const AppConfig& config = AppConfig::instance();
    const QString token = getJWT();
    HeaderList list{{QStringLiteral("Content-Type"), contentType},
                    {QStringLiteral("clientId"), clientId()},
                    {QStringLiteral("partnerCode"), config.partnerCode().value_or(QString())},
                    {QStringLiteral("campaignCode"), config.campaignId().value_or(QString())}};
    const QPair<QString, QString> deviceType{
        QStringLiteral("deviceType"), config.deviceType().value_or(QStringLiteral("MOBILE"))};
    // Without a token "deviceType" goes last.
    if (!token.isEmpty())
        list.append(deviceType);
    list.append({QStringLiteral("lang"), QStringLiteral("vi")});
    list.append({QStringLiteral("channel"), QStringLiteral("SDK")});
    if (token.isEmpty())
        list.append(deviceType);
    else
        list.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token});
    for (auto& [name, value] : list)
        value = headerValue(name, value);
    return list;
}

HeaderList ApiHelper::getHeader() const {
    return headers(kJsonType);
}

HeaderList ApiHelper::getHeaderFileUPload() const {
    return headers(kMultipartType);
}

QCoro::Task<HttpAnswer> ApiHelper::get(const QString& path) const {
    return sendGet(getUrl() + path, getHeader(), Log::Answer);
}

QCoro::Task<HttpAnswer> ApiHelper::getNoLog(const QString& path) const {
    return sendGet(getUrl() + path, getHeader(), Log::RequestOnly);
}

QCoro::Task<HttpAnswer> ApiHelper::post(const QString& path,
                                        const std::optional<QString>& body) const {
    return sendPost(getUrl() + path, getHeader(), body);
}

QCoro::Task<HttpAnswer> ApiHelper::upload(const QString& path, const QString& filePath,
                                          const QString& name) const {
    return sendFile(getUrl() + path, getHeaderFileUPload(), filePath,
                    name + QStringLiteral(".jpeg"), QStringLiteral("file/jpeg"));
}

QCoro::Task<HttpAnswer> ApiHelper::uploadVideo(const QString& filePath) const {
    return sendFile(getUrl() + kVideoPath, getHeaderFileUPload(), filePath,
                    QStringLiteral("liveness.mp4"), QStringLiteral("file/mp4"));
}

} // namespace ekyc
