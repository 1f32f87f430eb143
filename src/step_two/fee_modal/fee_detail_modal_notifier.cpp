/*
 * Builds the fixed four-row fee table for special account numbers and hands it to QML as a list of
 * maps. initLstFeeDetailModel replaces the stored rows and emits changed. The lstFeeDetailModel
 * property reads them back through lstFeeDetailModelForView, so the view shows nothing until the
 * init call has run.
 */
#include "step_two/fee_modal/fee_detail_modal_notifier.h"

#include <QStringList>

namespace ekyc {

namespace {

// Joins the examples one per line, so {"a", "b"} becomes "a\nb"; packageName and feeOrigional are
// left empty.
FeeDetailModel row(int index, const QString& description, const QString& fee,
                   const QStringList& examples) {
    FeeDetailModel model;
    model.index = index;
    model.packageNameDescription = description;
    model.fee = fee;
    model.example = examples.join(u'\n');
    return model;
}

} // namespace

// Converts each row with toVariantMap in stored order, so the view gets the rows in the same order
// as the list.
QVariantList FeeDetailModalNotifier::lstFeeDetailModelForView() const {
    QVariantList rows;
    rows.reserve(m_lstFeeDetailModel.size());
    for (const FeeDetailModel& model : m_lstFeeDetailModel)
        rows.append(model.toVariantMap());
    return rows;
}

void FeeDetailModalNotifier::initLstFeeDetailModel() {
    // The blanks in "10- 12" and "3- 6" and the short unit "tr" are the bank's own wording.
    m_lstFeeDetailModel = {
        row(1, QStringLiteral("7-9 ký tự"), QStringLiteral("12-300 triệu"),
            {QStringLiteral("Miễn phí số ngày sinh"), QStringLiteral("12121996"),
             QStringLiteral("2828282"), QStringLiteral("666555666")}),
        row(2, QStringLiteral("10- 12 ký tự"), QStringLiteral("0-180 triệu"),
            {QStringLiteral("Miễn phí số điện thoại"), QStringLiteral("0912686868"),
             QStringLiteral("28282828282"), QStringLiteral("996666666688")}),
        row(3, QStringLiteral("13-15 ký tự"), QStringLiteral("0-120 triệu"),
            {QStringLiteral("3333888333888"), QStringLiteral("66668888666888"),
             QStringLiteral("999999123456789")}),
        row(4, QStringLiteral("3- 6 ký tự"), QStringLiteral("50-300 tr"),
            {QStringLiteral("668, 7779, 88688")}),
    };
    // Emitted after the assignment, so a reread of the property sees the new rows.
    emit changed();
}

} // namespace ekyc
