/*
 * Runs a two-step wizard and delivers both choices through a future. The step index decides which
 * step and buttons show, while each step object keeps its own selection, so moving between steps
 * loses nothing. Finish and Cancel both look at the future first, so only the earlier of them
 * settles it.
 */
#include "viewmodels/shell/SetupWizardViewModel.h"

#include "viewmodels/shell/AppAppearance.h"

SetupWizardViewModel::SetupWizardViewModel(const QString& defaultLanguage,
                                           const QString& defaultTheme, QObject* parent)
    : ViewModelBase(parent), _completion(_tcs.future()) {
    // Started here, so the future counts as running until Finish or Cancel ends it.
    _tcs.start();
    AppAppearance::ApplyLanguage(defaultLanguage);
    _languageStep =
        new LanguageSelectionViewModel(defaultLanguage, &AppAppearance::ApplyLanguage, this);
    _themeStep = new ThemeSelectionViewModel(defaultTheme, &AppAppearance::ApplyTheme, this);
}

void SetupWizardViewModel::SetStepIndex(int value) {
    if (!SetField(_stepIndex, value, QStringLiteral("StepIndex")))
        return;
    // These properties are computed from the index and have no field of their own, so each must be
    // announced by hand.
    RaisePropertyChanged(QStringLiteral("IsBackVisible"));
    RaisePropertyChanged(QStringLiteral("IsNextVisible"));
    RaisePropertyChanged(QStringLiteral("IsFinishVisible"));
    RaisePropertyChanged(QStringLiteral("CurrentStep"));
}

ViewModelBase* SetupWizardViewModel::CurrentStep() const {
    if (_stepIndex == 0)
        return _languageStep;
    return _themeStep;
}

void SetupWizardViewModel::Next() {
    if (_stepIndex > 0)
        return;
    AppAppearance::ApplyLanguage(_languageStep->SelectedLanguage());
    SetStepIndex(1);
}

void SetupWizardViewModel::Back() {
    if (_stepIndex > 0)
        SetStepIndex(0);
}

void SetupWizardViewModel::Finish() {
    if (_completion.isFinished())
        return;
    _tcs.addResult(SetupChoice{_languageStep->SelectedLanguage(), _themeStep->SelectedTheme()});
    _tcs.finish();
}

void SetupWizardViewModel::Cancel() {
    if (_completion.isFinished())
        return;
    _completion.cancel();
    _tcs.finish();
}
