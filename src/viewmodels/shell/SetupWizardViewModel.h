#pragma once

#include "viewmodels/ViewModelBase.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"
#include "viewmodels/shell/ThemeSelectionViewModel.h"

#include <QFuture>
#include <QPromise>
#include <QString>

// What the user finished the setup wizard with.
struct SetupChoice {
    QString Language;
    QString Theme;
};

// The first-run wizard: step 0 chooses the UI language, step 1 the theme. Every choice is
// applied at once as a preview; Finish hands both back through Completion.
class SetupWizardViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int StepIndex READ StepIndex WRITE SetStepIndex NOTIFY StepIndexChanged)
    Q_PROPERTY(LanguageSelectionViewModel* LanguageStep READ LanguageStep CONSTANT)
    Q_PROPERTY(ThemeSelectionViewModel* ThemeStep READ ThemeStep CONSTANT)
    Q_PROPERTY(ViewModelBase* CurrentStep READ CurrentStep NOTIFY CurrentStepChanged)
    Q_PROPERTY(bool IsBackVisible READ IsBackVisible NOTIFY IsBackVisibleChanged)
    Q_PROPERTY(bool IsNextVisible READ IsNextVisible NOTIFY IsNextVisibleChanged)
    Q_PROPERTY(bool IsFinishVisible READ IsFinishVisible NOTIFY IsFinishVisibleChanged)

public:
    // Applies defaultLanguage at once; the default theme only shows as selected.
    SetupWizardViewModel(const QString& defaultLanguage, const QString& defaultTheme,
                         QObject* parent = nullptr);

    int StepIndex() const { return _stepIndex; }
    void SetStepIndex(int value);

    LanguageSelectionViewModel* LanguageStep() const { return _languageStep; }
    ThemeSelectionViewModel* ThemeStep() const { return _themeStep; }
    ViewModelBase* CurrentStep() const;
    bool IsBackVisible() const { return _stepIndex > 0; }
    bool IsNextVisible() const { return _stepIndex == 0; }
    bool IsFinishVisible() const { return _stepIndex == 1; }

    // On the language step: applies the chosen language again and moves to the theme step.
    Q_INVOKABLE void Next();
    // On the theme step: back to the language step, whose choice stays.
    Q_INVOKABLE void Back();
    // Completes with the current language and theme; only the first call counts.
    Q_INVOKABLE void Finish();
    // Ends the completion as cancelled.
    void Cancel();

    // Finishes with the pair Finish delivered, or cancelled.
    QFuture<SetupChoice> Completion() const { return _completion; }

signals:
    void StepIndexChanged();
    void CurrentStepChanged();
    void IsBackVisibleChanged();
    void IsNextVisibleChanged();
    void IsFinishVisibleChanged();

private:
    QPromise<SetupChoice> _tcs;
    QFuture<SetupChoice> _completion;
    int _stepIndex = 0;
    LanguageSelectionViewModel* _languageStep;
    ThemeSelectionViewModel* _themeStep;
};
