/*
 * Turns a notice into a signal: each Show method hands its text and a fixed type to Raise, which
 * emits MessageRequested once. Senders and listeners need only the interface, which carries both
 * the methods and the signal.
 */
#pragma once

#include <QObject>
#include <QString>

enum class MessageType : int { Info = 0, Success = 1, Warning = 2, Error = 3 };

struct MessageEventArgs {
    QString Message = QStringLiteral("");
    MessageType Type = MessageType::Info;
};

// The main window's toast channel. Nothing is queued: a notice with no listener is lost.
class IMessageService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void ShowWarning(const QString& message) = 0;
    virtual void ShowSuccess(const QString& message) = 0;
    virtual void ShowError(const QString& message) = 0;
    virtual void ShowInfo(const QString& message) = 0;

signals:
    void MessageRequested(const MessageEventArgs& e);
};

class MessageService final : public IMessageService {
    Q_OBJECT

public:
    using IMessageService::IMessageService;
    void ShowWarning(const QString& message) override { Raise(message, MessageType::Warning); }
    void ShowSuccess(const QString& message) override { Raise(message, MessageType::Success); }
    void ShowError(const QString& message) override { Raise(message, MessageType::Error); }
    void ShowInfo(const QString& message) override { Raise(message, MessageType::Info); }

private:
    void Raise(const QString& message, MessageType type) {
        // Directly connected listeners run inside this call, before the Show method returns; a
        // queued connection gets its own copy of the arguments and runs later.
        emit MessageRequested(MessageEventArgs{message, type});
    }
};
