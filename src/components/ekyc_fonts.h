#pragma once

#include <QStringList>

namespace ekyc {

// Registers the module's three font families ("svn_gilroy_medium", "svn_gilroy_semibold",
// "svn_gilroy_bold") with the application's font database. Safe to call more than once;
// does nothing without a QGuiApplication. Returns the families registered so far.
QStringList registerFonts();

} // namespace ekyc
