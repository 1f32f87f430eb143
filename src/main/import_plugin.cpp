// Linked into every program that embeds the module, so the static QML module "EKyc" registers.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)
