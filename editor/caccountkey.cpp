#include "caccountkey.h"

#include <QEventLoop>
#include <QSettings>
#include <qt6keychain/keychain.h>
#include <QTimer>

namespace {

const char *const settingsKey = "uk";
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

QSettings *openSettings()
{
    return new QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
}

// Runs a keychain job to its end (or the time-out); returns its error, or
// OtherError when it did not finish in time.
QKeychain::Error runJob(QKeychain::Job *job, QString *text = nullptr)
{
    // Never let QtKeychain fall back to a clear-text copy in QSettings.
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(settingsKey));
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

} // namespace

QString CAccountKey::read()
{
    const QString undefined = QStringLiteral("undefined");
    if (haveSessionKey)
        return sessionKey;

    QScopedPointer<QSettings> settings(openSettings());
    if (settings->contains(QLatin1String(settingsKey))) {
        const QString legacy = settings->value(QLatin1String(settingsKey), undefined).toString();
        // The clear-text copy goes only once the store holds the key, so a
        // missing store loses nothing.
        if (!storeFailed && storeKey(legacy)) {
            settings->remove(QLatin1String(settingsKey));
            settings->sync();
        } else {
            storeFailed = true;
        }
        return legacy;
    }
    if (storeFailed)
        return undefined;

    QString key;
    switch (runJob(new QKeychain::ReadPasswordJob(service()), &key)) {
    case QKeychain::NoError:
        return key;
    case QKeychain::EntryNotFound:
        return undefined;
    default:
        storeFailed = true;
        return undefined;
    }
}

void CAccountKey::write(const QString &key)
{
    const bool stored = !storeFailed && storeKey(key);
    if (!stored)
        keepForSession(key);
    QScopedPointer<QSettings> settings(openSettings());
    if (!settings->contains(QLatin1String(settingsKey)))
        return;
    // An earlier version's clear-text copy goes once the store holds the key
    // or the key has changed (so the stale one cannot come back); without a
    // store an unchanged copy stays, or the key would be lost at exit.
    if (stored || settings->value(QLatin1String(settingsKey)).toString() != key) {
        settings->remove(QLatin1String(settingsKey));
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
