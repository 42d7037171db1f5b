#pragma once

#include <QObject>
#include <QString>

class CategoryItemViewModel;

// The facts the details dialog shows of one card, taken once when it opens: the name, the
// description or the "No description" text, the number of accounts and the 1-based position.
class CategoryDetailDialogViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CategoryName READ CategoryName CONSTANT)
    Q_PROPERTY(QString DescriptionText READ DescriptionText CONSTANT)
    Q_PROPERTY(bool HasDescription READ HasDescription CONSTANT)
    Q_PROPERTY(QString AccountCountText READ AccountCountText CONSTANT)
    Q_PROPERTY(QString SortOrderText READ SortOrderText CONSTANT)

public:
    explicit CategoryDetailDialogViewModel(const CategoryItemViewModel& item,
                                           QObject* parent = nullptr);

    const QString& CategoryName() const { return _categoryName; }
    const QString& DescriptionText() const { return _descriptionText; }
    // False for a missing or blank description, shown dimmed as "No description".
    bool HasDescription() const { return _hasDescription; }
    const QString& AccountCountText() const { return _accountCountText; }
    const QString& SortOrderText() const { return _sortOrderText; }

private:
    QString _categoryName;
    QString _descriptionText;
    bool _hasDescription;
    QString _accountCountText;
    QString _sortOrderText;
};
