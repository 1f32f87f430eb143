#include "apis/service_config.h"

#include <atomic>
#include <cstdio>
#include <thread>

// The views' picture thread reads the service's time-out and trust while the user-interface
// thread may set them. Run under ThreadSanitizer (the tsan preset), an unguarded access is a
// report; elsewhere it only checks that the values read are whole ones that were set.
int main() {
    using ekyc::ServiceConfig;
    const ekyc::ServiceAddresses service{QStringLiteral("https://test.service.example/"),
                                         QStringLiteral("https://pilot.service.example/"),
                                         QStringLiteral("https://service.example/")};
    std::atomic<bool> stop{false};
    std::atomic<int> faults{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const int json = ServiceConfig::jsonTimeoutMs();
            if (json <= 0 || ServiceConfig::uploadTimeoutMs() <= 0 ||
                !ServiceConfig::extraCaCertificates().isEmpty() ||
                !ServiceConfig::baseUrl(QString()).startsWith(QLatin1String("https://")))
                ++faults;
        }
    });
    for (int i = 1; i <= 20000; ++i) {
        ServiceConfig::setTimeouts(i, 2 * i);
        ServiceConfig::setService(service);
    }
    stop.store(true);
    reader.join();
    if (faults.load() != 0) {
        std::printf("FAIL: %d reads saw no whole value\n", faults.load());
        return 1;
    }
    std::puts("PASS: the service's settings read on another thread");
    return 0;
}
