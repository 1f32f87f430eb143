/*
 * Holds the shared components' rules that need no drawing as free functions. ComponentRules hands
 * them, the amount formatters and the font names to QML, turning a hasRatio flag into an optional.
 * takesTap walks the item tree under a press, top-most first, to tell whether something would act
 * on it. Building the object registers the fonts.
 */
#include "components/component_rules.h"

#include "components/amount_format.h"
#include "components/ekyc_fonts.h"

#include <algorithm>
#include <cmath>

namespace ekyc {

namespace component_rules {

double logoRatio(std::optional<double> hostRatio) {
    // An absent, zero or negative ratio falls back to kDefaultLogoRatio, which also keeps the
    // division in bannerHeight away from zero.
    return hostRatio && *hostRatio > 0 ? *hostRatio : kDefaultLogoRatio;
}

double bannerHeight(double screenWidth, const QString& logo, std::optional<double> hostRatio) {
    if (logo.isEmpty())
        return 0;
    // Example: a width of 360 at ratio 3 gives 360 / 3 + 8 = 128.
    return screenWidth / logoRatio(hostRatio) + 8;
}

QString stepTitle(int step) {
    switch (step) {
    case 1:
        return QStringLiteral("Bước 1: Thông tin cơ bản");
    case 2:
        return QStringLiteral("Bước 2: Chọn số tài khoản mong muốn");
    case 3:
        return QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video");
    case 4:
        return QStringLiteral("Bước 4: Thông tin bổ sung và dịch vụ");
    case 5:
        return QStringLiteral("Thành công");
    default:
        return {};
    }
}

QString phoneCounter(int length) {
    // The figure is kPhoneLength minus the length typed: 4 digits typed gives "6/10".
    return QStringLiteral("Còn lại %1/10 số").arg(kPhoneLength - length);
}

int dashCount(double width) {
    // The negated test also sends NaN to 0.
    if (!(width > 0))
        return 0;
    // One dash per whole 10 of width: 95 gives 9.
    return int(std::floor(width / 10.0));
}

} // namespace component_rules

namespace {

bool actsOnPress(QQuickItem* item, QPointF point) {
    // Scroll views only drag, so they never count as acting on a press.
    if (item->inherits("QQuickFlickable"))
        return false;
    // A text takes presses for its links only.
    if (item->inherits("QQuickText")) {
        QString link;
        // linkAt is called through the meta-object; an empty answer means no link lies under the
        // point.
        QMetaObject::invokeMethod(item, "linkAt", Q_RETURN_ARG(QString, link),
                                  Q_ARG(qreal, point.x()), Q_ARG(qreal, point.y()));
        return !link.isEmpty();
    }
    if (item->acceptedMouseButtons() & Qt::LeftButton)
        return true;
    // An item that takes no mouse button itself still counts when one of its child pointer
    // handlers is enabled.
    const QObjectList& attached = item->children();
    return std::any_of(attached.begin(), attached.end(), [](const QObject* child) {
        return child->inherits("QQuickPointerHandler") && child->property("enabled").toBool();
    });
}

// Offers the press to the items under it as the window would: the top-most first.
bool pressTaken(QQuickItem* item, QPointF point, const QQuickItem* ignored) {
    // Skipping the ignored item also skips everything under it, and the same holds for hidden or
    // disabled items.
    if (item == ignored || !item->isVisible() || !item->isEnabled())
        return false;
    const bool inside = item->contains(point);
    // A clipping item hides its children outside its bounds; a non-clipping one still lets them be
    // tested.
    if (item->clip() && !inside)
        return false;
    QList<QQuickItem*> children = item->childItems();
    // The stable sort by z, walked in reverse, tries the highest z first and, among equal z, the
    // last child first.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (pressTaken(*it, item->mapToItem(*it, point), ignored))
            return true;
    // The item itself counts only when no child took the press and the point lies inside it.
    return inside && actsOnPress(item, point);
}

} // namespace

ComponentRules::ComponentRules(QObject* parent)
    : QObject(parent) {
    // Every text of the module names one of the families, and every text reaches them
    // through this object: registering here puts them in place before the first text.
    registerFonts();
}

double ComponentRules::bannerHeight(double screenWidth, const QString& logo, bool hasRatio,
                                    double ratio) const {
    return component_rules::bannerHeight(screenWidth, logo,
                                         hasRatio ? std::optional(ratio) : std::nullopt);
}

double ComponentRules::logoRatio(bool hasRatio, double ratio) const {
    return component_rules::logoRatio(hasRatio ? std::optional(ratio) : std::nullopt);
}

QString ComponentRules::formatAmount(const QString& amount, const QString& currency) const {
    return ekyc::formatAmount(amount, currency);
}

QString ComponentRules::formatListPrice(const QString& amount, const QString& currency) const {
    return ekyc::formatListPrice(amount, currency);
}

bool ComponentRules::takesTap(QQuickItem* root, QPointF point, QQuickItem* ignored) const {
    // A null root takes nothing.
    return root && pressTaken(root, point, ignored);
}

} // namespace ekyc
