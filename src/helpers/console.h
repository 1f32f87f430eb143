#pragma once

#include <QString>

#include <functional>

namespace ekyc {

// The module's console: every line it prints goes through here, with secrets masked. A line
// longer than kMaxLineCharacters (a service answer can be megabytes) shows its start and how
// many characters were left out. The default sink writes to standard output; tests capture
// the lines instead.
class Console {
public:
    static constexpr qsizetype kMaxLineCharacters = 4096;

    static void print(const QString& line);
    static void setSink(std::function<void(const QString&)> sink);
    static void resetSink();
};

} // namespace ekyc
