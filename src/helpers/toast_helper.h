#pragma once

#include <QString>

namespace ekyc {

// Short messages in a self-closing bottom sheet on the shell's page stack.
class ToastHelper {
public:
    static constexpr int kDurationMs = 1200;
    // The box of a toast holds a few lines; a longer message (the service's, of any length)
    // shows its start, ending in "…".
    static constexpr qsizetype kMaxCharacters = 120;
    static constexpr qsizetype kMaxLines = 4;

    static void show(const QString& message, bool error = false);
    static void showError(const QString& message) { show(message, true); }

    // True from the moment a toast is shown until a toast sheet is closed.
    static bool isShowing();
};

} // namespace ekyc
