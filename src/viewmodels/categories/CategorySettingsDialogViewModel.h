#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the settings dialog gives back: the trimmed name (never blank) and description.
struct CategorySettingsResult {
    QString Name = QStringLiteral("");
    QString Description = QStringLiteral("");

    QVariant ToVariant() const;
    // None for anything but a result of ToVariant (a dialog closed without saving).
    static std::optional<CategorySettingsResult> FromVariant(const QVariant& value);
};

// The settings dialog's form: a category's name and description as edited, checked on Save.
class CategorySettingsDialogViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QString CategoryName READ CategoryName WRITE SetCategoryName NOTIFY CategoryNameChanged)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription NOTIFY DescriptionChanged)
    Q_PROPERTY(QString ErrorText READ ErrorText NOTIFY ErrorTextChanged)

public:
    // `otherNames` are the names of every other category: the name must differ from each of
    // them, ignoring letter case.
    CategorySettingsDialogViewModel(const QString& name, const QString& description,
                                    QStringList otherNames, QObject* parent = nullptr);

    const QString& CategoryName() const { return _categoryName; }
    void SetCategoryName(const QString& value);
    const QString& OriginalName() const { return _originalName; }
    const QString& Description() const { return _description; }
    void SetDescription(const QString& value);
    const QString& OriginalDescription() const { return _originalDescription; }
    // Why Save did not close the dialog; empty while there is nothing to say.
    const QString& ErrorText() const { return _errorText; }

    // The result (CategorySettingsResult::ToVariant) to close with, or nothing when the dialog
    // stays open: silently for a blank name, with ErrorText for a name another category has.
    Q_INVOKABLE QVariant Save();

signals:
    void CategoryNameChanged();
    void DescriptionChanged();
    void ErrorTextChanged();

private:
    void SetErrorText(const QString& value);

    QString _categoryName;
    QString _originalName;
    QString _description;
    QString _originalDescription;
    QStringList _otherNames;
    QString _errorText;
};
