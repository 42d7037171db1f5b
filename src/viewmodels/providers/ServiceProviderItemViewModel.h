#pragma once

#include "models/ServiceProvider.h"
#include "viewmodels/ViewModelBase.h"

// One card of the service-provider page: a provider, how many accounts use it and its icon,
// drawn by SvgImageHelper at 64 by 64 pixels in the current theme. UI thread only.
class ServiceProviderItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    // Null when the provider has none.
    Q_PROPERTY(QString Description READ Description NOTIFY DescriptionChanged)
    Q_PROPERTY(QString IconPath READ IconPath NOTIFY IconPathChanged)
    Q_PROPERTY(QString IconColor READ IconColor NOTIFY IconColorChanged)
    Q_PROPERTY(bool IsBuiltIn READ IsBuiltIn NOTIFY IsBuiltInChanged)
    Q_PROPERTY(bool IsNotBuiltIn READ IsNotBuiltIn NOTIFY IsNotBuiltInChanged)
    Q_PROPERTY(int UsageCount READ UsageCount WRITE SetUsageCount NOTIFY UsageCountChanged)
    Q_PROPERTY(bool HasIcon READ HasIcon NOTIFY HasIconChanged)
    // The icon's image URL; the empty text without an icon.
    Q_PROPERTY(QString IconImage READ IconImage NOTIFY IconImageChanged)

public:
    static constexpr int IconSize = 64;

    ServiceProviderItemViewModel(ServiceProviderPtr provider, int usageCount,
                                 QObject* parent = nullptr);

    const ServiceProviderPtr& Provider() const { return _provider; }
    // The record and count a newer load found; announces what changed.
    void Reset(ServiceProviderPtr provider, int usageCount);

    QString Name() const { return _provider->Name(); }
    QString Description() const { return _provider->Description(); }
    QString IconPath() const { return _provider->IconPath(); }
    QString IconColor() const { return _provider->IconColor(); }
    bool IsBuiltIn() const { return _provider->IsBuiltIn(); }
    bool IsNotBuiltIn() const { return !IsBuiltIn(); }
    int UsageCount() const { return _usageCount; }
    void SetUsageCount(int value);
    bool HasIcon() const { return !IconPath().isEmpty(); }
    QString IconImage();

    // The icon as a whole SVG document: IconPath itself, or IconPath as path data filled with
    // IconColor; null without an icon or for path data that cannot be wrapped.
    QString GetSvgContent() const;
    void OnLanguageChanged();
    // Asks the views to draw the icon again (after a theme switch).
    void NotifyIconColorChanged();

signals:
    void NameChanged();
    void DescriptionChanged();
    void IconPathChanged();
    void IconColorChanged();
    void IsBuiltInChanged();
    void IsNotBuiltInChanged();
    void UsageCountChanged();
    void HasIconChanged();
    void IconImageChanged();

private:
    ServiceProviderPtr _provider;
    int _usageCount;
    // The registered icon text, -2 until the first request.
    int _iconId = -2;
};
