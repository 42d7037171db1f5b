#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class CategoryItemViewModel;

// The merge dialog's form: the ticked cards, the one chosen to remain (the first at start) and
// a preview of what merging into it does.
class MergeCategoriesDialogViewModel : public QObject {
    Q_OBJECT
    // The ticked cards, in the order of ticking; the same list offers the targets.
    Q_PROPERTY(QList<QObject*> Categories READ Categories CONSTANT)
    Q_PROPERTY(int TargetIndex READ TargetIndex WRITE SetTargetIndex NOTIFY TargetIndexChanged)
    Q_PROPERTY(QString PreviewText READ PreviewText NOTIFY PreviewTextChanged)

public:
    explicit MergeCategoriesDialogViewModel(const QList<CategoryItemViewModel*>& categories,
                                            QObject* parent = nullptr);

    QList<QObject*> Categories() const;
    // -1 while no target is chosen.
    int TargetIndex() const { return _targetIndex; }
    void SetTargetIndex(int value);
    // "Merge {1} accounts into "{0}", delete {2} categories" for the target, looked up when
    // the target changes; "Please select target category" without one.
    const QString& PreviewText() const { return _previewText; }

    // The index of the target to close with, or nothing (no target chosen: stay open).
    Q_INVOKABLE QVariant Merge() const;

signals:
    void TargetIndexChanged();
    void PreviewTextChanged();

private:
    void UpdatePreview();

    QList<CategoryItemViewModel*> _categories;
    int _targetIndex;
    QString _previewText;
};
