#pragma once

#include <QString>

namespace ekyc {

// Hides secrets (access tokens, OTP codes and sessions, security answers) in a console line.
QString maskSecrets(const QString& line);

} // namespace ekyc
