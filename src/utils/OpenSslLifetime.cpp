#include "utils/OpenSslLifetime.h"

#include <openssl/crypto.h>

#include <stdexcept>

void InitialiseOpenSsl() {
    // The first initialisation decides whether OpenSSL registers its exit handler.
    static const bool initialised = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    if (!initialised)
        throw std::runtime_error("OpenSSL could not be initialised");
}
