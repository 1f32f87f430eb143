#pragma once

#include "apis/models/response/finish_response_model.h"
#include "platform/navigator.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

namespace ekyc {

// The last page's state: the final answer it shows and hands to the host, the help link and the
// success event. The page's entry owns it.
class EKycSuccessState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its page")
    Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY changed)
    Q_PROPERTY(bool isBaseUrlLoaded READ isBaseUrlLoaded NOTIFY changed)
    // The result card's rows in order: {"label", "value", "color" ("dark", "theme", "error")} or
    // {"separator": true}, each with "gap" (false when only the row is left out, not its gap).
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)

public:
    explicit EKycSuccessState(FinishResponseModel finishResponse, QObject* parent = nullptr);

    // Opens the page on top of the stack with the final answer.
    static NavigatorEntry* open(Navigator& navigator, const FinishResponseModel& finishResponse);

    const FinishResponseModel& finishResponse() const { return m_finishResponse; }
    QString baseUrl() const { return m_baseUrl; }
    bool isBaseUrlLoaded() const { return m_isBaseUrlLoaded; }
    QVariantList rows() const;

    // " Xem hướng dẫn".
    Q_INVOKABLE void openSupportLink();
    // "Đăng nhập Talvik Qel": hands the result to the host; its answer is not awaited.
    Q_INVOKABLE void successReturn();

signals:
    void changed();

private:
    QCoro::Task<> logEventFrom41();
    QCoro::Task<> sendSuccess();

    FinishResponseModel m_finishResponse;
    QString m_baseUrl;
    bool m_isBaseUrlLoaded = false;
};

} // namespace ekyc
