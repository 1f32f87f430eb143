#pragma once

#include "platform/navigator.h"

#include <QCoroTask>
#include <QStringList>

namespace ekyc {

// The module's modal alert dialog titled "Thông báo": paragraphs of text above a row of text
// buttons. A tap outside does not close it; a button closes it with its index.
class NoticeDialog {
public:
    static inline const QString kTitle = QStringLiteral("Thông báo");

    // Opens the dialog; `key` names it for tests and page shots.
    static NavigatorEntry* open(Navigator& navigator, const QString& key,
                                const QStringList& paragraphs, const QStringList& buttons);
    // Opens the dialog and completes with the index of the tapped button, or -1 when the
    // dialog left the stack otherwise.
    static QCoro::Task<int> show(Navigator& navigator, QString key, QStringList paragraphs,
                                 QStringList buttons);
};

} // namespace ekyc
