#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace ekyc {

// The logic of the step-one page: the host's settings fetched once per page, and leaving the
// module from its back arrow.
class EKycStepOnePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EKycStepOnePageState(QObject* parent = nullptr);

    // When the page is first set up: starts the settings fetch and hands the camera list to
    // the step-one state.
    Q_INVOKABLE void setUp();
    // The step indicator's back arrow.
    Q_INVOKABLE void backPressed() { onStepOneBackPressed(); }

    QCoro::Task<> getConfig();
    QCoro::Task<> onStepOneBackPressed();

private:
    bool m_setUp = false;
};

} // namespace ekyc
