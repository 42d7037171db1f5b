#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// One UI language: its code (the dictionary's name) and its name as every language shows it.
class LanguageItem {
public:
    LanguageItem(const QString& code, const QString& name) : _code(code), _name(name) {}

    const QString& Code() const { return _code; }
    const QString& Name() const { return _name; }

private:
    QString _code;
    QString _name;
};

// The eight UI languages and the chosen one, for the wizard's first step (which applies every
// change at once through the callback) and for the language dialog (which returns the choice).
class LanguageSelectionViewModel : public ViewModelBase {
    Q_OBJECT
    // For QML: one {Code, Name} map per language, in list order.
    Q_PROPERTY(QVariantList AvailableLanguages READ AvailableLanguageList CONSTANT)
    Q_PROPERTY(QString SelectedLanguage READ SelectedLanguage WRITE SetSelectedLanguage NOTIFY
                   SelectedLanguageChanged)

public:
    using LanguageChanged = std::function<void(const QString&)>;

    // Takes currentLanguage as given, without telling anyone.
    explicit LanguageSelectionViewModel(const QString& currentLanguage,
                                        LanguageChanged onLanguageChanged = nullptr,
                                        QObject* parent = nullptr);

    const QList<LanguageItem>& AvailableLanguages() const { return _availableLanguages; }
    QVariantList AvailableLanguageList() const;

    const QString& SelectedLanguage() const { return _selectedLanguage; }
    // A blank code is ignored; a new one is stored, announced and handed to the callback.
    void SetSelectedLanguage(const QString& value);

signals:
    void SelectedLanguageChanged();

private:
    LanguageChanged _onLanguageChanged;
    QString _selectedLanguage;
    QList<LanguageItem> _availableLanguages;
};
