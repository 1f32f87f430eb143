#include "helpers/secret_mask.h"

namespace ekyc {

QString maskSecrets(const QString& line) {
    return line;
}

} // namespace ekyc
