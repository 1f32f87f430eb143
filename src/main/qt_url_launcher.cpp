/*
 * Accepts any valid URL that has a scheme and hands it to QDesktopServices, which reports whether
 * it opened.
 */
#include "main/qt_url_launcher.h"

#include <QDesktopServices>

namespace ekyc {

bool QtUrlLauncher::canLaunch(const QUrl& url) {
    return url.isValid() && !url.scheme().isEmpty();
}

bool QtUrlLauncher::launch(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace ekyc
