#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace ekyc {

// The logic of the step-one page: the host's settings fetched once per run of the module, and
// leaving the module from its back arrow.
class EKycStepOnePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EKycStepOnePageState(QObject* parent = nullptr);

    // When the page is first set up, and again for each later run while the page lives (a host
    // that keeps the module's view through a start keeps its home page): starts the settings
    // fetch unless this run's settings have been asked for, and hands the run's camera list to
    // the step-one state.
    Q_INVOKABLE void setUp();
    // The step indicator's back arrow.
    Q_INVOKABLE void backPressed() { onStepOneBackPressed(); }

    QCoro::Task<> getConfig();
    QCoro::Task<> onStepOneBackPressed();

private:
    void takeUpRun();

    bool m_setUp = false;
};

} // namespace ekyc
