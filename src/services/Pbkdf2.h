#pragma once

#include "services/DerivedKeyCache.h"

#include <QByteArray>

// PBKDF2-HMAC-SHA256 (RFC 8018) of one 32-byte block. The HMAC's two padded key states are
// hashed once, so every iteration costs two SHA-256 blocks and touches nothing that other threads
// share. OpenSSL's own PBKDF2 copies a digest context per iteration, which allocates and counts
// references on one shared object: it was twice as slow alone and slowed further with every
// thread that derived at the same time.
DerivedKey Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations);
