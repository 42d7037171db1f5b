#pragma once

#include <stdexcept>

// An operation that the object's current state does not allow, such as touching accounts
// while the secret store is locked ("Locked").
class InvalidOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An encrypted secret that cannot be opened or sealed: malformed text, a failed
// authentication tag (wrong password or altered text), or a cipher failure.
class CryptographicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation this system does not offer, such as reading the idle time where there is no way to.
class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
