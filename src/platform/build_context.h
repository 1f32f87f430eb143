#pragma once

namespace ekyc {

class Navigator;
class PlatformInfo;

// What the home page hands to AppConfig at start-up: the shell's page stack (where toasts and
// dialogs open) and the metrics of the whole module view.
struct BuildContext {
    Navigator* navigator = nullptr;
    PlatformInfo* platform = nullptr;

    bool isValid() const { return navigator && platform; }
};

} // namespace ekyc
