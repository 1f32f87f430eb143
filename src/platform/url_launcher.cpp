/*
 * UrlLauncher::current() returns the launcher installed with setCurrent, otherwise a static
 * launcher that refuses every URL and opens nothing.
 */
#include "platform/url_launcher.h"

namespace ekyc {

namespace {
class NoUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl&) override { return false; }
    bool launch(const QUrl&) override { return false; }
};

UrlLauncher* g_current = nullptr;
} // namespace

UrlLauncher& UrlLauncher::current() {
    static NoUrlLauncher none;
    return g_current ? *g_current : none;
}

void UrlLauncher::setCurrent(UrlLauncher* launcher) {
    g_current = launcher;
}

} // namespace ekyc
