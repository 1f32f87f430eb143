#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

namespace ekyc {

// A request that got no whole answer: no connection, a refused, broken or dropped connection,
// a certificate the module does not trust, or no progress within the time-out.
class TransportError : public std::runtime_error {
public:
    TransportError(QNetworkReply::NetworkError code, const QString& message);
    QNetworkReply::NetworkError code() const noexcept { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};

// A per-step service call answered with an HTTP status other than 200. The message is the text
// the customer was shown ("Đã có lỗi xảy ra vui lòng thử lại sau"); what() holds it as UTF-8.
class ServiceCallError : public std::runtime_error {
public:
    ServiceCallError(int statusCode, const QString& message);
    int statusCode() const noexcept { return m_statusCode; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_statusCode;
};

// An upload whose file cannot be read.
class UploadFileError : public std::runtime_error {
public:
    explicit UploadFileError(const QString& message);
};

} // namespace ekyc
