#pragma once

#include <QObject>

namespace ekyc {

// The global loading overlay: while shown, no input and no system back action reach the pages.
class LoadingOverlay : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    bool isVisible() const { return m_visible; }
    Q_INVOKABLE void show() { setVisible(true); }
    Q_INVOKABLE void hide() { setVisible(false); }

    static LoadingOverlay& current();

signals:
    void visibleChanged();

private:
    void setVisible(bool visible);
    bool m_visible = false;
};

} // namespace ekyc
