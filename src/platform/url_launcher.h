#pragma once

#include <QList>
#include <QUrl>

namespace ekyc {

// Opens outside documents and links (terms documents, the support page, the registration link).
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl& url) = 0;
    virtual bool launch(const QUrl& url) = 0;

    static UrlLauncher& current();
    // Not owned; nullptr restores the launcher that opens nothing.
    static void setCurrent(UrlLauncher* launcher);
};

// Records what the module asked to open; used by tests and by hosts without a browser.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) override { return m_canLaunch && url.isValid(); }
    bool launch(const QUrl& url) override {
        m_launched.append(url);
        return m_canLaunch;
    }
    void setCanLaunch(bool canLaunch) { m_canLaunch = canLaunch; }
    const QList<QUrl>& launched() const { return m_launched; }

private:
    bool m_canLaunch = true;
    QList<QUrl> m_launched;
};

} // namespace ekyc
