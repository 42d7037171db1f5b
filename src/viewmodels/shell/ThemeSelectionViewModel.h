#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// One colour theme: its value ("Light" or "Dark"), the key of its caption and a 24 by 24 glyph.
class ThemeItem {
public:
    ThemeItem(const QString& id, const QString& nameKey, const QString& icon)
        : _id(id), _nameKey(nameKey), _icon(icon) {}

    const QString& Id() const { return _id; }
    const QString& NameKey() const { return _nameKey; }
    const QString& Icon() const { return _icon; }

private:
    QString _id;
    QString _nameKey;
    QString _icon;
};

// The two themes and the chosen one. The wizard's second step applies every change at once
// through the callback; the theme dialog returns the choice.
class ThemeSelectionViewModel : public ViewModelBase {
    Q_OBJECT
    // For QML: one {Id, NameKey, Icon} map per theme, light first.
    Q_PROPERTY(QVariantList AvailableThemes READ AvailableThemeList CONSTANT)
    Q_PROPERTY(
        QString SelectedTheme READ SelectedTheme WRITE SetSelectedTheme NOTIFY SelectedThemeChanged)
    Q_PROPERTY(bool IsLight READ IsLight WRITE SetIsLight NOTIFY IsLightChanged)
    Q_PROPERTY(bool IsDark READ IsDark WRITE SetIsDark NOTIFY IsDarkChanged)

public:
    using ThemeChanged = std::function<void(const QString&)>;

    // "Dark" (exactly) selects dark, anything else light; nobody is told.
    explicit ThemeSelectionViewModel(const QString& currentTheme,
                                     ThemeChanged onThemeChanged = nullptr,
                                     QObject* parent = nullptr);

    const QList<ThemeItem>& AvailableThemes() const { return _availableThemes; }
    QVariantList AvailableThemeList() const;

    const QString& SelectedTheme() const { return _selectedTheme; }
    // A blank value is ignored; any other is stored as given (only "Dark" means dark),
    // announced and handed to the callback.
    void SetSelectedTheme(const QString& value);

    bool IsLight() const { return _selectedTheme != u"Dark"; }
    bool IsDark() const { return _selectedTheme == u"Dark"; }
    // True selects the theme; false does nothing (the other radio button carries the choice).
    void SetIsLight(bool value);
    void SetIsDark(bool value);

signals:
    void SelectedThemeChanged();
    void IsLightChanged();
    void IsDarkChanged();

private:
    ThemeChanged _onThemeChanged;
    QString _selectedTheme;
    QList<ThemeItem> _availableThemes;
};
