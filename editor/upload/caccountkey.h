#ifndef CACCOUNTKEY_H
#define CACCOUNTKEY_H

#include <functional>
#include <QString>

class QObject;

// The user's account access key. It is a secret, so it lives in the
// platform's secret store and never in the settings file; when no store can
// be reached it is kept in memory for the running session only.
class CAccountKey
{
public:
    // The stored key, or "undefined" when there is none. A key left in the
    // settings file by an earlier version is moved into the store here.
    static QString read();
    // The same without waiting for the store: `done` gets the key once,
    // always later through the event loop, unless `context` is gone by then.
    static void readLater(QObject *context, std::function<void(const QString &)> done);
    static void write(const QString &key);

    // True once the secret store has failed in this session: the key then
    // lasts only until the program ends.
    static bool sessionOnly();
    // Forgets the in-memory key and the failure, as a new start would.
    static void forgetSession();
};

#endif // CACCOUNTKEY_H
