#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ekyc {

// The module's console: every line it prints goes through here, with secrets masked and
// control characters (line breaks and terminal escapes among them) written as escapes, so one
// call prints one line whatever the texts in it hold. A line longer than kMaxLineCharacters (a
// service answer can be megabytes) shows its start and how many characters were left out. The
// default sink writes to standard output; tests capture the lines instead.
class Console {
public:
    static constexpr qsizetype kMaxLineCharacters = 4096;

    static void print(const QString& line);
    // One entry of several lines (a block the module lays out itself): each line is masked
    // and escaped on its own, and the line breaks between them are kept.
    static void printLines(const QStringList& lines);
    static void setSink(std::function<void(const QString&)> sink);
    static void resetSink();
};

} // namespace ekyc
