#pragma once

#include "platform/navigator.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSslCertificate>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

namespace ekyc {

// The confirmation page's actions: the two documents, "Xác nhận" and "Hủy".
class EKycStepFourConfirmState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its page")

public:
    // The bank's published general conditions of non-credit services for individual customers.
    static inline const QString kTermsUrl =
        QStringLiteral("https://talvik.vn/ca-nhan/dieu-kien-giao-dich-chung-dich-vu-phi-tin-dung");
    // An online viewer that shows a document given by address inside a page.
    static inline const QString kViewerUrl =
        QStringLiteral("https://docs.google.com/gview?embedded=true&url=");

    explicit EKycStepFourConfirmState(QObject* parent = nullptr);

    // Opens the page on top as a full-screen dialog.
    static NavigatorEntry* open(Navigator& navigator);

    // Asks the launcher first; an address it cannot open, or a failing launcher, does nothing.
    static QCoro::Task<> openUrl(QString url);

    Q_INVOKABLE void onTermsTapped();
    Q_INVOKABLE void onContractTapped();
    Q_INVOKABLE void onConfirm();
    Q_INVOKABLE void onCancel(NavigatorEntry* entry);
};

// The contract page's address, set once both the service address and the token are known.
class EKycContractState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its page")
    Q_PROPERTY(QString contractUrl READ contractUrl NOTIFY changed)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)

public:
    explicit EKycContractState(QObject* parent = nullptr);

    static NavigatorEntry* open(Navigator& navigator);

    QString contractUrl() const { return m_contractUrl; }
    bool isLoaded() const { return m_isLoaded; }

    // Prints the address with the token masked.
    Q_INVOKABLE void logBuild() const;
    // The embedded view trusts what the module's own service calls trust: a server certificate
    // issued by a CA the host added for the service is accepted, nothing else.
    Q_INVOKABLE bool acceptsCertificate(const QVariant& error) const;
    // Whether `chain` (leaf first, as the server sent it) verifies to a CA the host added for
    // the service: signatures, validity dates, and a leaf for server authentication that names
    // `host` among its subject alternative names.
    static bool trustsChain(const QList<QSslCertificate>& chain, const QString& host);

signals:
    void changed();

private:
    static bool servesHost(const QSslCertificate& leaf, const QString& host);

    QString m_contractUrl;
    bool m_isLoaded = false;
};

} // namespace ekyc
