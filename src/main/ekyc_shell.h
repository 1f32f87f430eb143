/*
 * Declares the shell every view reads. Navigator, overlay and platform are constant forwards to
 * the module's navigator and the current overlay and platform objects. Theme and logo come from
 * AppConfig and notify through configChanged. Unlike the scoped state objects, create() builds a
 * fresh shell for each engine.
 */
#pragma once

#include "main/ekyc_module.h"
#include "platform/loading_overlay.h"
#include "platform/platform_info.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace ekyc {

// What every QML view reads from the module: the page stack, the overlay, the platform and
// the host's theme settings.
class EKycShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ekyc::Navigator* navigator READ navigator CONSTANT)
    Q_PROPERTY(ekyc::LoadingOverlay* loadingOverlay READ loadingOverlay CONSTANT)
    Q_PROPERTY(ekyc::PlatformInfo* platform READ platform CONSTANT)
    Q_PROPERTY(QColor themeColor READ themeColor NOTIFY configChanged)
    Q_PROPERTY(QString logo READ logo NOTIFY configChanged)
    Q_PROPERTY(double logoRatio READ logoRatio NOTIFY configChanged)
    Q_PROPERTY(bool hasLogoRatio READ hasLogoRatio NOTIFY configChanged)
    Q_PROPERTY(QString homePageUrl READ homePageUrl CONSTANT)

public:
    explicit EKycShell(QObject* parent = nullptr);

    // Every engine's shell returns the module's one navigator, so all views share a single page
    // stack.
    Navigator* navigator() const { return EKycModule::instance().navigator(); }
    LoadingOverlay* loadingOverlay() const { return &LoadingOverlay::current(); }
    PlatformInfo* platform() const { return &PlatformInfo::current(); }
    QColor themeColor() const;
    QString logo() const;
    double logoRatio() const;
    bool hasLogoRatio() const;
    // Marked constant, so QML reads it once; a resource added later is not seen by an open view.
    QString homePageUrl() const { return EKycModule::homePageUrl(); }

    // Lets the home page store the build context that toasts and dialogs use to find the page
    // stack.
    Q_INVOKABLE void storeHomeContext() { EKycModule::instance().storeHomeContext(); }

    static EKycShell* create(QQmlEngine*, QJSEngine*);

signals:
    void configChanged();
};

} // namespace ekyc
