/*
 * Holds a category's name and description while they are edited and turns them into the value the
 * dialog closes with. Save trims and checks the name, then packs both texts into a QVariantMap,
 * which FromVariant unpacks on the receiving side. A refused Save returns an empty QVariant; for a
 * taken name it also sets an error text, which stays until the name changes.
 */
#include "viewmodels/categories/CategorySettingsDialogViewModel.h"

#include "viewmodels/UiText.h"

#include <QVariantMap>

namespace {

const QString NameKey = QStringLiteral("Name");
const QString DescriptionKey = QStringLiteral("Description");

} // namespace

QVariant CategorySettingsResult::ToVariant() const {
    return QVariantMap{{NameKey, Name}, {DescriptionKey, Description}};
}

std::optional<CategorySettingsResult> CategorySettingsResult::FromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    // An invalid QVariant, such as a refused Save returns, converts to an empty map, so a missing
    // name key means there is no result.
    if (!map.contains(NameKey))
        return std::nullopt;
    return CategorySettingsResult{map.value(NameKey).toString(),
                                  map.value(DescriptionKey).toString()};
}

CategorySettingsDialogViewModel::CategorySettingsDialogViewModel(const QString& name,
                                                                 const QString& description,
                                                                 QStringList otherNames,
                                                                 QObject* parent)
    : QObject(parent), _categoryName(name), _originalName(name), _description(description),
      _originalDescription(description), _otherNames(std::move(otherNames)) {}

void CategorySettingsDialogViewModel::SetCategoryName(const QString& value) {
    if (value == _categoryName)
        return;
    _categoryName = value;
    emit CategoryNameChanged();
    SetErrorText(QString());
}

void CategorySettingsDialogViewModel::SetDescription(const QString& value) {
    if (value == _description)
        return;
    _description = value;
    emit DescriptionChanged();
}

QVariant CategorySettingsDialogViewModel::Save() {
    const QString name = _categoryName.trimmed();
    if (name.isEmpty())
        return {};
    // The trimmed name is what gets compared, so " work " is refused when another category is
    // called "Work".
    if (_otherNames.contains(name, Qt::CaseInsensitive)) {
        SetErrorText(UiText::Get(QStringLiteral("Lang.Category.NameExists")));
        return {};
    }
    return CategorySettingsResult{name, _description.trimmed()}.ToVariant();
}

void CategorySettingsDialogViewModel::SetErrorText(const QString& value) {
    if (value == _errorText)
        return;
    _errorText = value;
    emit ErrorTextChanged();
}
