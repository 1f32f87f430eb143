#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

#include <optional>

namespace ekyc {

// The rules of the shared components that do not need drawing to be checked.
namespace component_rules {

// Width-to-height ratio of the banner when the host gives none that is above 0.
constexpr double kDefaultLogoRatio = 3.0;
// The phone field takes at most this many digits.
constexpr int kPhoneLength = 10;

// The banner's logo ratio: the host's when above 0, else the default.
double logoRatio(std::optional<double> hostRatio);
// The banner's height: no logo, no height; otherwise the logo at full width plus 8 below it.
double bannerHeight(double screenWidth, const QString& logo, std::optional<double> hostRatio);
// The title under the step circles; empty for a step outside 1 to 5.
QString stepTitle(int step);
// The counter line under the phone field for a text of the given length.
QString phoneCounter(int length);
// How many 5-wide dashes a dashed separator of this width holds.
int dashCount(double width);

} // namespace component_rules

// The same rules, and the font families and amount formats, for the QML components.
class ComponentRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontMedium READ fontMedium CONSTANT)
    Q_PROPERTY(QString fontSemibold READ fontSemibold CONSTANT)
    Q_PROPERTY(QString fontBold READ fontBold CONSTANT)

public:
    explicit ComponentRules(QObject* parent = nullptr);

    static QString fontMedium() { return QStringLiteral("svn_gilroy_medium"); }
    static QString fontSemibold() { return QStringLiteral("svn_gilroy_semibold"); }
    static QString fontBold() { return QStringLiteral("svn_gilroy_bold"); }

    // hasRatio false stands for a ratio the host never gave.
    Q_INVOKABLE double bannerHeight(double screenWidth, const QString& logo, bool hasRatio,
                                    double ratio) const;
    Q_INVOKABLE double logoRatio(bool hasRatio, double ratio) const;
    Q_INVOKABLE QString stepTitle(int step) const { return component_rules::stepTitle(step); }
    Q_INVOKABLE QString phoneCounter(int length) const {
        return component_rules::phoneCounter(length);
    }
    Q_INVOKABLE int dashCount(double width) const { return component_rules::dashCount(width); }
    Q_INVOKABLE QString formatAmount(const QString& amount, const QString& currency) const;
    Q_INVOKABLE QString formatListPrice(const QString& amount, const QString& currency) const;
    // Whether a press at `point` (in root's coordinates) goes to something under root that acts
    // on it: a field, a button, a tap area, a link. `ignored` (the page's own watcher) and the
    // scroll views, which only drag, do not count.
    Q_INVOKABLE bool takesTap(QQuickItem* root, QPointF point, QQuickItem* ignored) const;
};

} // namespace ekyc
