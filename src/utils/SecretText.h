#pragma once

#include <QString>

#include <memory>

// A password held in a buffer of its own, overwritten when the holder goes. Callers pass the
// text on by reference; whoever copies it keeps a copy of their own to wipe.
class SecretText {
public:
    explicit SecretText(const QString& text);
    ~SecretText();
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    const QString& Text() const { return _text; }

private:
    QString _text;
};

// Shared by the steps of one piece of work (a dialog, a job on a worker thread, its ending).
using SharedSecret = std::shared_ptr<const SecretText>;

inline SharedSecret MakeSecret(const QString& text) {
    return std::make_shared<const SecretText>(text);
}
