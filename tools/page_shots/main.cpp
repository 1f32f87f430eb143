// Draws pages and components offscreen to PNG files (390 x 844 logical pixels unless a shot or
// --screen says otherwise, device pixel ratio 2) so that their look can be reviewed. See
// README.md.
#include "page_shots.h"
#include "screen_option.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

// The environment is set before QGuiApplication exists because Qt reads the platform and scaling
// at startup. QT_SCALE_FACTOR 2 gives device pixel ratio 2, so a 390 x 844 shot becomes a 780 x
// 1688 image. The platform and backend are only defaulted, so values already in the environment
// win.
int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws the named shots (all when none is named; a name ending in / names a group, "
        "e.g. EKycButtonAction/) to PNG files."));
    parser.addHelpOption();
    const QCommandLineOption outOption("out", "Folder for the pictures.", "dir",
                                       QStringLiteral("page_shots"));
    const QCommandLineOption listOption("list", "Lists the shots and exits.");
    const QCommandLineOption screenOption(
        "screen",
        "Draws every shot on this phone screen in logical points, e.g. 320x640, instead of "
        "its own.",
        "WIDTHxHEIGHT");
    parser.addOptions({outOption, listOption, screenOption});
    parser.addPositionalArgument("shots", "Shot names or prefixes.", "[shot...]");
    parser.process(app);

    const auto& shots = ekyc::shots::Registry::instance().shots();
    // --list prints every name in registration order and exits before --screen is checked or the
    // output folder is made.
    if (parser.isSet(listOption)) {
        for (const auto& shot : shots)
            std::printf("%s\n", qPrintable(shot.name));
        return 0;
    }
    std::optional<QSize> screen;
    if (parser.isSet(screenOption)) {
        screen = screenSizeOf(parser.value(screenOption));
        // A value that gives an empty size is refused with exit code 2, the same code used when
        // nothing matches.
        if (screen->isEmpty()) {
            std::fprintf(stderr,
                         "--screen takes WIDTHxHEIGHT in logical points, such as 320x640\n");
            return 2;
        }
    }
    const QStringList wanted = parser.positionalArguments();
    const QDir out(parser.value(outOption));
    QDir().mkpath(out.path());

    QStringList warnings;
    int drawn = 0;
    for (const auto& shot : shots) {
        // "EKycButtonAction/" selects every shot under that group, but "EKycButtonAction" without
        // the slash selects only a shot of exactly that name.
        const bool selected =
            wanted.isEmpty() || std::any_of(wanted.begin(), wanted.end(), [&](const QString& w) {
                return shot.name == w || (w.endsWith('/') && shot.name.startsWith(w));
            });
        if (!selected)
            continue;
        // The copy lets --screen change the size without touching the registry's entry.
        ekyc::shots::Shot sized = shot;
        if (screen)
            sized.screen = *screen;
        const QImage picture = ekyc::shots::render(sized, &warnings);
        const QString path = out.filePath(ekyc::shots::fileNameOf(shot.name));
        // A failed render or save becomes a warning, so the run ends with code 1 instead of
        // silently leaving the picture out.
        if (picture.isNull() || !picture.save(path)) {
            warnings.append(shot.name + QStringLiteral(": no picture written"));
            continue;
        }
        ++drawn;
        std::printf("%s\n", qPrintable(path));
    }
    for (const QString& warning : warnings)
        std::fprintf(stderr, "WARNING %s\n", qPrintable(warning));
    // Exit code 2 means no name matched and nothing was said, 1 means some warning, and 0 means
    // every selected shot was written cleanly. A run that drew nothing but warned still ends with
    // 1.
    if (drawn == 0 && warnings.isEmpty()) {
        std::fprintf(stderr, "No shot matches.\n");
        return 2;
    }
    return warnings.isEmpty() ? 0 : 1;
}
