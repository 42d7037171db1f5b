#pragma once

#include "viewmodels/time/NtpServerOption.h"
#include "viewmodels/time/TimeSettingsViewModel.h"

#include <QQmlEngine>

// The time-settings page's view models as QML types, so views declare them as property types. C++
// creates them; QML only receives them.

struct TimeSettingsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(TimeSettingsViewModel)
    QML_NAMED_ELEMENT(TimeSettingsViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct NtpServerOptionForeign {
    Q_GADGET
    QML_FOREIGN(NtpServerOption)
    QML_NAMED_ELEMENT(NtpServerOption)
    QML_UNCREATABLE("Created by the time page")
};

struct NtpServerListModelForeign {
    Q_GADGET
    QML_FOREIGN(NtpServerListModel)
    QML_NAMED_ELEMENT(NtpServerListModel)
    QML_UNCREATABLE("Created by the time page")
};
