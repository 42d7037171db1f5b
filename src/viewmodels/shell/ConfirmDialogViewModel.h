#pragma once

#include <QObject>
#include <QString>

// The texts of a yes-or-no question before a destructive action. The texts are set before the
// dialog is shown and do not change while it is open.
class ConfirmDialogViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(QString Message READ Message CONSTANT)

public:
    explicit ConfirmDialogViewModel(const QString& title = QStringLiteral(""),
                                    const QString& message = QStringLiteral(""),
                                    QObject* parent = nullptr)
        : QObject(parent), _title(title), _message(message) {}

    const QString& Title() const { return _title; }
    const QString& Message() const { return _message; }

private:
    QString _title;
    QString _message;
};
