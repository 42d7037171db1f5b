#pragma once

#include "models/ObservableObject.h"

#include <QObject>
#include <QString>

// One entry of the sidebar: its label, its glyph and the page it shows.
class NavigationItem : public ObservableObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    // Path data of a 24 by 24 glyph.
    Q_PROPERTY(QString Icon READ Icon CONSTANT)
    Q_PROPERTY(QObject* ViewModel READ ViewModel CONSTANT)

public:
    NavigationItem(const QString& name, const QString& icon, QObject* viewModel,
                   QObject* parent = nullptr);

    const QString& Name() const { return _name; }
    void SetName(const QString& value);
    const QString& Icon() const { return _icon; }
    QObject* ViewModel() const { return _viewModel; }

signals:
    void NameChanged();

private:
    QString _name = QStringLiteral("");
    QString _icon;
    QObject* _viewModel;
};
