#pragma once

#include <QObject>
#include <QSizeF>

namespace ekyc {

// What the module needs to know about the device it runs on. The embedding application (or a
// test) sets it before start-up; the demo host lets the user pick iOS or Android behaviour.
class PlatformInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isIOS READ isIOS WRITE setIOS NOTIFY changed)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY changed)
    Q_PROPERTY(double leftInset READ leftInset WRITE setLeftInset NOTIFY changed)
    Q_PROPERTY(double rightInset READ rightInset WRITE setRightInset NOTIFY changed)
    Q_PROPERTY(QSizeF screenSize READ screenSize WRITE setScreenSize NOTIFY changed)

public:
    bool isIOS() const { return m_ios; }
    // Android behaviour is "any platform other than iOS".
    bool isAndroid() const { return !m_ios; }
    double bottomInset() const { return m_bottomInset; }
    double topInset() const { return m_topInset; }
    // The side insets of the safe area: a notch in landscape, rounded screen corners.
    double leftInset() const { return m_leftInset; }
    double rightInset() const { return m_rightInset; }
    QSizeF screenSize() const { return m_screenSize; }

    void setIOS(bool ios);
    void setBottomInset(double inset);
    void setTopInset(double inset);
    void setLeftInset(double inset);
    void setRightInset(double inset);
    void setScreenSize(QSizeF size);

    static PlatformInfo& current();

signals:
    void changed();

private:
    bool m_ios = false;
    double m_bottomInset = 0;
    double m_topInset = 0;
    double m_leftInset = 0;
    double m_rightInset = 0;
    QSizeF m_screenSize{390, 844};
};

} // namespace ekyc
