#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace ekyc {

// The page state of the identity-capture introduction: its terms link and its start button.
class EKycStepThreeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the flow")
    Q_PROPERTY(QString termsUrl READ termsUrl CONSTANT)

public:
    using QObject::QObject;

    // The bank's general trading conditions for payment accounts.
    static QString termsUrl();
    // Embeds a PDF given by its address; the address follows unchanged.
    static QString documentViewerPrefix();

    // Opens the introduction on top of the page stack.
    static void open();

    // Opens the address outside the module; a PDF on Android goes through the document viewer.
    Q_INVOKABLE void openUrl(const QString& url);
    // "Bắt đầu": the front-side camera page.
    Q_INVOKABLE void start();
};

} // namespace ekyc
