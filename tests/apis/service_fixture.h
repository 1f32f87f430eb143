#pragma once

// The onboarding-service simulator behind the module, over real HTTPS, for the service tests.

#include "apis/service_config.h"
#include "onboarding_simulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace ekyc::test {

// Runs a task on the event loop; result() waits for it and returns its value or rethrows what
// it threw. Network answers come from the simulator in this process, so the wait is short; the
// guard only turns a hang into a clear failure.
template <class T> class TaskRun {
public:
    explicit TaskRun(QCoro::Task<T>&& task)
        : m_runner(run(std::move(task))) {}
    TaskRun(const TaskRun&) = delete;
    TaskRun& operator=(const TaskRun&) = delete;

    bool done() const { return m_done; }

    T result() {
        if (!m_done) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        if (!m_done)
            qFatal("a service call did not finish");
        if (m_error)
            std::rethrow_exception(m_error);
        return std::move(*m_value);
    }

private:
    QCoro::Task<void> run(QCoro::Task<T> task) {
        try {
            T value = co_await std::move(task);
            m_value.emplace(std::move(value));
        } catch (...) {
            m_error = std::current_exception();
        }
        m_done = true;
        if (m_loop)
            m_loop->quit();
    }

    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_done = false;
    QEventLoop* m_loop = nullptr;
    QCoro::Task<void> m_runner;
};

template <class T> T await(QCoro::Task<T>&& task) {
    return TaskRun<T>(std::move(task)).result();
}

// The exception a task ends with; fails the test when it ends without one.
template <class Error, class T> Error awaitFailure(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const Error& error) {
        return error;
    }
    qFatal("the service call did not fail as expected");
}

// Toasts as "red: message" / "normal: message", in stack order.
inline QStringList describeToasts(const QList<QPair<QString, bool>>& toasts) {
    QStringList result;
    for (const auto& [message, error] : toasts)
        result.append((error ? QStringLiteral("red: ") : QStringLiteral("normal: ")) + message);
    return result;
}

class ServiceFixture {
public:
    // Once per test class: certificates from openssl and a listening simulator.
    void start() {
        m_certs = sim::TestCertificates::generate();
        m_sim = std::make_unique<sim::OnboardingSimulator>();
        QVERIFY(m_sim->listen(m_certs.serverCertificate, m_certs.serverKey) != 0);
    }
    // Before each test: the module trusts the test CA and every environment leads here.
    void trust() {
        ServiceConfig::reset();
        ServiceConfig::setService({base(), base(), base()}, {m_certs.caCertificate});
        m_sim->clearScripts();
        m_sim->clearReceived();
    }
    void stop() {
        m_sim.reset();
        ServiceConfig::reset();
    }

    sim::OnboardingSimulator& sim() { return *m_sim; }
    QString base() const { return m_sim->baseUrl(); }
    const sim::TestCertificates& certs() const { return m_certs; }

private:
    sim::TestCertificates m_certs;
    std::unique_ptr<sim::OnboardingSimulator> m_sim;
};

} // namespace ekyc::test
