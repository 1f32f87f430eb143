/*
 * Sends console lines to an installed sink or to standard output, with every write and every sink
 * swap under one shared mutex, and formats numbers for those lines.
 */
#include "ekyc_sdk/utils/sdk_log.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <mutex>

namespace ekyc::sdk {

namespace {

// The mutex and sink are function-local statics, so each is built on its first use, even when that
// use comes from another static's initialiser.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& sink() {
    static LogSink current;
    return current;
}

} // namespace

void setLogSink(LogSink newSink) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

void log(const std::string& line) {
    std::lock_guard lock(sinkMutex());
    // An empty sink means standard output, and std::endl flushes each line as it is written.
    if (sink()) {
        sink()(line);
    } else {
        std::cout << line << std::endl;
    }
}

std::string formatNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Fixed notation never switches to an exponent, so 1e300 prints all its digits; 400 characters
    // hold the widest double, about 309 digits.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace ekyc::sdk
