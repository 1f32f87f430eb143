#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace ekyc {

// An answer of the onboarding service as it arrived.
struct HttpAnswer {
    int statusCode = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The body as text (for printing; malformed UTF-8 shows as replacement characters).
    QString text() const { return QString::fromUtf8(body); }
    // The value of a header, found case-insensitively; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// Request headers in the order they are sent.
using HeaderList = QList<QPair<QString, QString>>;

// The module's only way to the onboarding service. It holds nothing: create one per call. Each
// request reads the environment and the token when it starts, uses an HTTP client of its own,
// prints its request and answer lines and shows the service's rejections as toasts, as long as
// the page that sent the call (SendingPage::current() when it was sent) concerns the customer.
//
// Failures are exceptions of the returned task: TransportError (no whole answer: connection,
// TLS, time-out, an answer beyond kMaxAnswerBytes), DecodeError (a body that is not the JSON envelope), UploadFileError. None of
// them shows a toast. The task never touches the ApiHelper after it started, so the helper may
// be a temporary.
class ApiHelper {
public:
    // The largest answer read, far above any answer of the service's calls (the address lists
    // are the largest); anything beyond it fails the call as a transport error.
    static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;

    // "Đã có lỗi xảy ra vui lòng thử lại sau": the text shown for an answer that is not 200.
    static QString genericErrorText();
    // "MOBILE_DAX/ios" on iOS, "MOBILE_DAX/android" on any other platform.
    static QString clientId();

    QString getUrl() const;
    QString getJWT() const;
    HeaderList getHeader() const;
    HeaderList getHeaderFileUPload() const;

    QCoro::Task<HttpAnswer> get(const QString& path) const;
    QCoro::Task<HttpAnswer> getNoLog(const QString& path) const;
    // Without a body the post is sent with an empty body.
    QCoro::Task<HttpAnswer> post(const QString& path,
                                 const std::optional<QString>& body = std::nullopt) const;
    // One part "file" named `name` + ".jpeg", of the media type "file/jpeg".
    QCoro::Task<HttpAnswer> upload(const QString& path, const QString& filePath,
                                   const QString& name) const;
    // One part "file" named "liveness.mp4", of the media type "file/mp4".
    QCoro::Task<HttpAnswer> uploadVideo(const QString& filePath) const;

    // Ends every call in flight, for a module that closes or a host that ends: each fails with
    // a TransportError (operation cancelled) and its HTTP client is deleted at once, so that no
    // network thread of the module outlives it.
    static void abortAll();
    // How many calls are in flight.
    static int callsInFlight();

private:
    HeaderList headers(const QString& contentType) const;
};

} // namespace ekyc
