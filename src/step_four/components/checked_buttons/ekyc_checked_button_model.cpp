/*
 * Turns a choice button into Json with its index, name and tag, and wraps a list of choices as
 * QVariants for views, keeping their order.
 */
#include "step_four/components/checked_buttons/ekyc_checked_button_model.h"

namespace ekyc {

Json EKycCheckedButtonModel::toJson() const {
    Json json;
    json["index"] = index;
    json["name"] = name.toStdString();
    json["tag"] = tag.toStdString();
    return json;
}

QVariantList checkedButtonsForView(const QList<EKycCheckedButtonModel>& items) {
    QVariantList list;
    for (const EKycCheckedButtonModel& item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

} // namespace ekyc
