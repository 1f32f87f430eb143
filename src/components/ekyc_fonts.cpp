/*
 * Registers the three bundled font files with the font database once and keeps their family names
 * for later calls.
 */
#include "components/ekyc_fonts.h"

#include "helpers/console.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace ekyc {

QStringList registerFonts() {
    static QStringList families;
    // Without a QGuiApplication, or when no font loaded, the list stays empty, so a later call
    // tries again.
    if (!families.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return families;
    for (const char* name : {"svn_gilroy_medium", "svn_gilroy_semibold", "svn_gilroy_bold"}) {
        const QString path = QStringLiteral(":/EKyc/assets/fonts/%1.ttf").arg(QLatin1String(name));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            Console::print(QStringLiteral("Cannot load the font ") + path);
        else
            families += QFontDatabase::applicationFontFamilies(id);
    }
    return families;
}

} // namespace ekyc
