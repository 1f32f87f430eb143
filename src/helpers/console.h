#pragma once

#include <QString>

#include <functional>

namespace ekyc {

// The module's console: every line it prints goes through here, with secrets masked.
// The default sink writes to standard output; tests capture the lines instead.
class Console {
public:
    static void print(const QString& line);
    static void setSink(std::function<void(const QString&)> sink);
    static void resetSink();
};

} // namespace ekyc
