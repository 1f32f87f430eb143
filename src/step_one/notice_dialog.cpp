/*
 * Pushes the module's notice dialog onto the navigator as a QML dialog entry. For callers that
 * need the choice, it awaits the entry's result and turns it into a button index.
 */
#include "step_one/notice_dialog.h"

namespace ekyc {

NavigatorEntry* NoticeDialog::open(Navigator& navigator, const QString& key,
                                   const QStringList& paragraphs, const QStringList& buttons) {
    return navigator.push(NavigatorEntry::Dialog,
                          Navigator::qmlUrl(QStringLiteral("step_one/EKycNoticeDialog")),
                          {{QStringLiteral("dialogKey"), key},
                           {QStringLiteral("title"), kTitle},
                           {QStringLiteral("paragraphs"), paragraphs},
                           {QStringLiteral("buttons"), buttons}});
}

QCoro::Task<int> NoticeDialog::show(Navigator& navigator, QString key, QStringList paragraphs,
                                    QStringList buttons) {
    NavigatorEntry* dialog = open(navigator, key, paragraphs, buttons);
    const QVariant chosen = co_await dialog->result();
    bool ok = false;
    // A result with no integer value, such as an invalid QVariant, gives -1, so callers can tell a
    // tapped button from any other way the dialog left.
    const int index = chosen.toInt(&ok);
    co_return ok ? index : -1;
}

} // namespace ekyc
