#ifndef TESTSECRETSTORE_H
#define TESTSECRETSTORE_H

#include <QString>

// Key-store tests run either inside with-secret-service.sh, which gives them
// a private keyring, or with the session bus cut off: never against the
// user's own keyring.
class TestSecretStore
{
public:
    // Call first in initTestCase. True inside the private secret service;
    // otherwise the session bus is made unreachable for this process.
    static bool prepare();
    // The account key as the store holds it, read with secret-tool past the
    // code under test; a null string when there is none.
    static QString lookup();
    // Removes the account key from the store.
    static void clear();
    // Holds the private store's process still, so that it answers nothing
    // until resume(); false outside the private secret service.
    static bool pause();
    static void resume();
};

#endif // TESTSECRETSTORE_H
