#pragma once

#include <functional>
#include <string>

namespace ekyc::sdk {

// Where the package's console lines go (standard output unless the app installs a sink).
// Lines may come from the face-check workers, so the sink is called under a lock.
using LogSink = std::function<void(const std::string& line)>;

void setLogSink(LogSink sink);
void log(const std::string& line);

// Decimal text of a number as the console lines show it: shortest round-trip digits, and a
// whole number keeps one decimal ("0.25", "0.0", "3.0").
std::string formatNumber(double value);

} // namespace ekyc::sdk
