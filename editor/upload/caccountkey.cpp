#include "upload/caccountkey.h"

#include "settings/cstoredsettings.h"

#include <optional>
#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <qt6keychain/keychain.h>
#include <QTimer>

namespace {

// The entry in the secret store, named as the settings key of earlier versions.
const char *const keychainKey = "uk";
// Long enough for the user to answer an unlock prompt of the store; short
// enough that a store which never answers cannot hang the program.
const int jobTimeoutMs = 20000;

QString service()
{
    return QStringLiteral("Quorvane");
}

bool storeFailed = false;
bool haveSessionKey = false;
QString sessionKey;

void prepare(QKeychain::Job *job)
{
    // Never let QtKeychain fall back to a clear-text copy in QSettings.
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(keychainKey));
}

// Runs a keychain job to its end (or the time-out); returns its error, or
// OtherError when it did not finish in time.
QKeychain::Error runJob(QKeychain::Job *job, QString *text = nullptr)
{
    prepare(job);
    QKeychain::Error result = QKeychain::OtherError;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *finished) {
        result = finished->error();
        if (text && result == QKeychain::NoError) {
            if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
                *text = reading->textData();
        }
        loop.quit();
    });
    QTimer::singleShot(jobTimeoutMs, &loop, &QEventLoop::quit);
    // The job deletes itself once finished, even after a time-out.
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

// A keychain job left to run on its own: `ended` gets its error and, for a
// read, its text, or OtherError once the time-out has passed.
class PendingJob : public QObject
{
public:
    using Ended = std::function<void(QKeychain::Error, const QString &)>;

    PendingJob(QKeychain::Job *job, Ended ended) : ended(std::move(ended))
    {
        prepare(job);
        connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *finished) {
            QString text;
            if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
                text = reading->textData();
            end(finished->error(), text);
        });
        QTimer::singleShot(jobTimeoutMs, this, [this] { end(QKeychain::OtherError, QString()); });
        // The job deletes itself once finished, even after a time-out.
        job->start();
    }

private:
    void end(QKeychain::Error error, const QString &text)
    {
        if (!ended)
            return;
        const Ended call = std::move(ended);
        ended = nullptr;
        deleteLater();
        call(error, text);
    }

    Ended ended;
};

bool storeKey(const QString &key)
{
    auto *job = new QKeychain::WritePasswordJob(service());
    job->setTextData(key);
    return runJob(job) == QKeychain::NoError;
}

void keepForSession(const QString &key)
{
    storeFailed = true;
    haveSessionKey = true;
    sessionKey = key;
}

const QString &undefinedKey()
{
    static const QString undefined = QStringLiteral("undefined");
    return undefined;
}

// The key a read of the store gives, noting a store that failed.
QString keyFromStore(QKeychain::Error error, const QString &text)
{
    switch (error) {
    case QKeychain::NoError:
        return text;
    case QKeychain::EntryNotFound:
        return undefinedKey();
    default:
        storeFailed = true;
        return undefinedKey();
    }
}

// The clear-text copy of the key an earlier version left in the settings.
std::optional<QString> legacyKey()
{
    const std::unique_ptr<QSettings> settings = CStoredSettings::open();
    if (!settings->contains(CStoredSettings::LegacyAccountKey))
        return std::nullopt;
    return settings->value(CStoredSettings::LegacyAccountKey, undefinedKey()).toString();
}

// After that copy was offered to the store: it goes only once the store
// holds the key, so a missing store loses nothing.
void settleLegacy(bool stored)
{
    if (stored) {
        const std::unique_ptr<QSettings> settings = CStoredSettings::open();
        settings->remove(CStoredSettings::LegacyAccountKey);
        settings->sync();
    } else {
        storeFailed = true;
    }
}

// Moves the clear-text copy into the store. `moved` runs once that has
// ended: before the return when `wait`, else always later through the event
// loop. The move finishes even when nobody waits for the key any more.
void moveLegacy(const QString &legacy, bool wait, std::function<void()> moved)
{
    if (storeFailed) {
        if (wait)
            moved();
        else
            QTimer::singleShot(0, moved);
        return;
    }
    if (wait) {
        settleLegacy(storeKey(legacy));
        moved();
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(service());
    job->setTextData(legacy);
    new PendingJob(job, [moved](QKeychain::Error error, const QString &) {
        settleLegacy(error == QKeychain::NoError);
        moved();
    });
}

} // namespace

QString CAccountKey::read()
{
    if (haveSessionKey)
        return sessionKey;

    if (const std::optional<QString> legacy = legacyKey()) {
        moveLegacy(*legacy, true, [] {});
        return *legacy;
    }
    if (storeFailed)
        return undefinedKey();

    QString key;
    const QKeychain::Error error = runJob(new QKeychain::ReadPasswordJob(service()), &key);
    return keyFromStore(error, key);
}

void CAccountKey::readLater(QObject *context, std::function<void(const QString &)> done)
{
    const QPointer<QObject> alive(context);
    const auto deliver = [alive, done](const QString &key) {
        if (alive)
            done(key);
    };
    const auto deliverLater = [context, done](const QString &key) {
        QTimer::singleShot(0, context, [done, key] { done(key); });
    };

    if (haveSessionKey) {
        deliverLater(sessionKey);
        return;
    }
    if (const std::optional<QString> legacy = legacyKey()) {
        moveLegacy(*legacy, false, [deliver, key = *legacy] { deliver(key); });
        return;
    }
    if (storeFailed) {
        deliverLater(undefinedKey());
        return;
    }
    new PendingJob(new QKeychain::ReadPasswordJob(service()),
                   [deliver](QKeychain::Error error, const QString &text) {
                       deliver(keyFromStore(error, text));
                   });
}

void CAccountKey::write(const QString &key)
{
    const bool stored = !storeFailed && storeKey(key);
    if (!stored)
        keepForSession(key);
    const std::unique_ptr<QSettings> settings = CStoredSettings::open();
    if (!settings->contains(CStoredSettings::LegacyAccountKey))
        return;
    // An earlier version's clear-text copy goes once the store holds the key
    // or the key has changed (so the stale one cannot come back); without a
    // store an unchanged copy stays, or the key would be lost at exit.
    if (stored || settings->value(CStoredSettings::LegacyAccountKey).toString() != key) {
        settings->remove(CStoredSettings::LegacyAccountKey);
        settings->sync();
    }
}

bool CAccountKey::sessionOnly()
{
    return storeFailed;
}

void CAccountKey::forgetSession()
{
    storeFailed = false;
    haveSessionKey = false;
    sessionKey.clear();
}
