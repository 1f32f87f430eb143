#pragma once

#include "platform/url_launcher.h"

namespace ekyc {

// Opens links in the desktop's browser or document viewer.
class QtUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) override;
    bool launch(const QUrl& url) override;
};

} // namespace ekyc
