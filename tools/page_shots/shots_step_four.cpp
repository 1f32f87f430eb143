// Step 4.1, personal information, and the searchable list of its address pickers.
#include "page_shots.h"

#include "main/app_scope.h"
#include "step_four/components/choose_address/ekyc_searchable_list.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_one_store.h"

#include <QQuickItem>

#include <functional>

namespace {

using ekyc::shots::ShotContext;

// Builds one ward from UTF-8 literals; QString::fromUtf8 decodes them so the accented place names
// keep their letters.
ekyc::WardsInfos ward(const char* name, const char* code) {
    ekyc::WardsInfos w;
    w.wardName = QString::fromUtf8(name);
    w.wardCode = QString::fromUtf8(code);
    return w;
}

// Builds a district that owns the given wards; the list is moved in rather than copied.
ekyc::DistrictsInfos district(const char* name, const char* code, QList<ekyc::WardsInfos> wards) {
    ekyc::DistrictsInfos d;
    d.districtName = QString::fromUtf8(name);
    d.districtCode = QString::fromUtf8(code);
    d.wardsInfos = std::move(wards);
    return d;
}

// Builds a province that owns the given districts, moved in like the wards.
ekyc::ProvinceInfos province(const char* name, const char* code,
                             QList<ekyc::DistrictsInfos> districts) {
    ekyc::ProvinceInfos p;
    p.provinceName = QString::fromUtf8(name);
    p.provinceCode = QString::fromUtf8(code);
    p.districtsInfos = std::move(districts);
    return p;
}

// Returns five provinces, built fresh on each call. Three carry one district with one ward, and
// their codes match the ones filledLead() uses. The last two have no districts at all.
QList<ekyc::ProvinceInfos> provinces() {
    return {province("Thành phố Hà Nội", "01",
                     {district("Quận Hoàn Kiếm", "002", {ward("Phường Hàng Bạc", "00037")})}),
            province("Thành phố Hồ Chí Minh", "79",
                     {district("Quận 1", "760", {ward("Phường Bến Nghé", "26740")})}),
            province("Thành phố Đà Nẵng", "48",
                     {district("Quận Hải Châu", "490", {ward("Phường Thạch Thang", "20200")})}),
            province("Tỉnh Đắk Lắk", "66", {}), province("Tỉnh Đồng Nai", "75", {})};
}

// A lead with a residential address in the Hà Nội entry of provinces() and, with isUseCurAddress
// false, a separate current address in the Hồ Chí Minh entry. It also sets gender "1" and the
// purpose "SALARY".
ekyc::LeadInfoResponseModel41 filledLead() {
    ekyc::LeadInfoResponseModel41 lead;
    auto& d = lead.data;
    d.gender = QStringLiteral("1");
    d.residentialProvince = QStringLiteral("Thành phố Hà Nội");
    d.residentialProvinceCode = QStringLiteral("01");
    d.residentialDistrict = QStringLiteral("Quận Hoàn Kiếm");
    d.residentialDistrictCode = QStringLiteral("002");
    d.residentialWard = QStringLiteral("Phường Hàng Bạc");
    d.residentialWardCode = QStringLiteral("00037");
    d.residentialAddress = QStringLiteral("12 Phố Hàng Bạc");
    d.isUseCurAddress = false;
    d.currentProvince = QStringLiteral("Thành phố Hồ Chí Minh");
    d.currentProvinceCode = QStringLiteral("79");
    d.currentDistrict = QStringLiteral("Quận 1");
    d.currentDistrictCode = QStringLiteral("760");
    d.currentWard = QStringLiteral("Phường Bến Nghé");
    d.currentWardCode = QStringLiteral("26740");
    d.currentAddress = QStringLiteral("39 Lê Duẩn");
    d.uses = QStringLiteral("SALARY");
    return lead;
}

// Scrolls the page that holds `item` so that the item's top stands `above(page height)`
// below the page's top.
void scrollTo(QQuickItem* item, const std::function<qreal(qreal)>& above) {
    // Walks up from the item's parent to the nearest QQuickFlickable. A null item, or one with no
    // such ancestor, leaves the page untouched.
    QQuickItem* scroll = item ? item->parentItem() : nullptr;
    while (scroll && !scroll->inherits("QQuickFlickable"))
        scroll = scroll->parentItem();
    if (!scroll)
        return;
    // The item's origin is mapped into the Flickable's contentItem, so its y is a content position
    // that does not depend on the current scroll. Example: a page 640 high, with above returning
    // height - 160, puts an item at content y 900 at contentY 420, which leaves it 160 above the
    // bottom.
    const QPointF top =
        item->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF());
    scroll->setProperty("contentY", top.y() - above(scroll->height()));
}

// Step 4.1 with its state, loaded from the given lead record as a load would leave it.
std::function<void(ShotContext&)> stepFourPointOne(ekyc::LeadInfoResponseModel41 lead) {
    // The lead is captured by value, so the returned setup can be registered now and run later. It
    // presets the step-four notifier with the lead and two copies of provinces() before the page
    // is pushed with a new store.
    return [lead](ShotContext& c) {
        ekyc::AppScope::instance().get<ekyc::EKycStepFourNotifier>()->presetFourPointOne(
            lead, provinces(), provinces());
        c.push(QStringLiteral("step_four/EKycStepFourPointOne"), {},
               new ekyc::EKycStepFourPointOneStore);
    };
}

} // namespace

EKYC_PAGE_SHOTS(step_four) {
    // A default-constructed lead gives the empty form.
    shots.add("EKycStepFourPointOne/empty", {}, {}, stepFourPointOne({}));
    shots.add("EKycStepFourPointOne/filled", {}, {}, stepFourPointOne(filledLead()));
    shots.add("EKycStepFourPointOne/errors", {}, {}, [](ShotContext& c) {
        ekyc::LeadInfoResponseModel41 lead = filledLead();
        // Gender and both detail addresses are cleared from the filled lead. Both address error
        // flags are raised on the notifier before the submit runs.
        lead.data.gender.clear();
        lead.data.residentialAddress.clear();
        lead.data.currentAddress.clear();
        stepFourPointOne(lead)(c);
        auto* notifier = ekyc::AppScope::instance().get<ekyc::EKycStepFourNotifier>();
        notifier->setResidentalFourPointOneAddressError(true);
        notifier->setCurrentFourPointOneAddressError(true);
        // The submit raises the gender line and shows its toast.
        notifier->submitFourPointOne();
    });
    // The purpose list opened near the bottom of the screen stays on the screen.
    shots.add("EKycStepFourPointOne/purpose-list", {}, {}, stepFourPointOne(filledLead()),
              [](ShotContext&, QQuickItem* root) {
                  // The outer item named purposeDropDown is scrolled until its top is 160 above
                  // the screen's bottom. Then the item named dropDown inside it is found and
                  // tapped.
                  QQuickItem* dropDown = ShotContext::find(root, "purposeDropDown");
                  scrollTo(dropDown, [](qreal height) { return height - 160; });
                  ShotContext::tap(ShotContext::find(dropDown, "dropDown"));
              });
    // The current address opened and closed again: the transaction section follows the box
    // at once, on the narrowest, the usual and the widest phones.
    for (const QSize screen : {QSize(320, 640), QSize(390, 844), QSize(430, 932)}) {
        ekyc::LeadInfoResponseModel41 lead = filledLead();
        // The lead starts with isUseCurAddress true. The interaction taps the box twice, then
        // scrolls it to stand 120 below the top.
        lead.data.isUseCurAddress = true;
        ekyc::shots::Shot shot{
            QStringLiteral("EKycStepFourPointOne/current-address-closed-%1").arg(screen.width()),
            {},
            {},
            stepFourPointOne(lead),
            [](ShotContext&, QQuickItem* root) {
                QQuickItem* box = ShotContext::find(root, "useCurrentTap");
                // On a short screen the box lies below the fold: it is tapped where it shows.
                scrollTo(box, [](qreal height) { return height / 2; });
                ShotContext::tap(box);
                ShotContext::tap(box);
                // A constant offset: the box's top ends 120 below the page's top, whatever the
                // screen height.
                scrollTo(box, [](qreal) { return 120; });
            },
            ekyc::NavigatorEntry::Page};
        shot.screen = screen;
        shots.add(std::move(shot));
    }
    shots.add(
        "EKycSearchableList/search", {}, {},
        [](ShotContext& c) {
            // Every province of provinces() becomes a list entry. The list is pushed as a
            // full-screen dialog at its own component URL, then the search field is tapped and
            // "da" typed into the focused field.
            QList<ekyc::EKycSearchableListModel> items;
            for (const ekyc::ProvinceInfos& p : provinces())
                items.append(ekyc::EKycSearchableListModel::fromProvince(p));
            c.push(ekyc::EKycSearchableList::componentUrl(), {},
                   new ekyc::EKycSearchableList(items), ekyc::NavigatorEntry::FullScreenDialog);
        },
        [](ShotContext&, QQuickItem* root) {
            ShotContext::tap(ShotContext::find(root, "searchField"));
            ShotContext::type(root, "da");
        });
}
