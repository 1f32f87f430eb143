#pragma once

// For tests that link the whole module: the host starts it (again), as a new customer.

#include "main/ekyc_module.h"

#include <QCoroTask>
#include <QTest>

namespace ekyc::test {

// start() run to its end.
inline void startModule() {
    bool started = false;
    [](bool* done) -> QCoro::Task<> {
        co_await EKycModule::instance().start();
        *done = true;
    }(&started);
    QTRY_VERIFY_WITH_TIMEOUT(started, 5000);
}

} // namespace ekyc::test
