#include "utils/SecretText.h"

#include <openssl/crypto.h>

SecretText::SecretText(const QString& text)
    // A deep copy: the caller's text may share its buffer with others we cannot wipe.
    : _text(text.isNull() ? QString() : QString(text.constData(), text.size())) {}

SecretText::~SecretText() {
    // Text() hands out references, so the buffer is ours alone unless someone still keeps a copy;
    // then data() would only detach and wipe a fresh copy.
    if (!_text.isEmpty() && _text.isDetached())
        OPENSSL_cleanse(_text.data(), size_t(_text.size()) * sizeof(QChar));
}
