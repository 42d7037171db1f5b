#pragma once

#include <QObject>
#include <QString>

// The backup page's message window: one outcome and a button that closes it. Set before the window
// is shown; nothing changes while it is open.
class BackupMessageViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(QString Message READ Message CONSTANT)
    Q_PROPERTY(QString ButtonText READ ButtonText CONSTANT)

public:
    BackupMessageViewModel(const QString& title, const QString& message, const QString& buttonText,
                           QObject* parent = nullptr)
        : QObject(parent), _title(title), _message(message), _buttonText(buttonText) {}

    const QString& Title() const { return _title; }
    const QString& Message() const { return _message; }
    const QString& ButtonText() const { return _buttonText; }

private:
    QString _title;
    QString _message;
    QString _buttonText;
};
