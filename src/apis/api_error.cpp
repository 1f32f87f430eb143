/*
 * Builds the three exceptions: each stores its QString message as UTF-8 text in
 * std::runtime_error, and two also keep their code.
 */
#include "apis/api_error.h"

namespace ekyc {

TransportError::TransportError(QNetworkReply::NetworkError code, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_code(code) {}

ServiceCallError::ServiceCallError(int statusCode, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_statusCode(statusCode) {}

UploadFileError::UploadFileError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

} // namespace ekyc
