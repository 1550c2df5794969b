#include "upload/cuploader.h"

#include "files/cpngwriter.h"
#include "settings/cstoredsettings.h"
#include "upload/caccountkey.h"
#include "upload/cboundedreply.h"
#include "upload/cservicehost.h"
#include "upload/cuploadreply.h"

#include <cstring>
#include <QApplication>
#include <QBuffer>
#include <QByteArrayList>
#include <QClipboard>
#include <QDesktopServices>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>

namespace {

CUploader::UrlOpener &urlOpener()
{
    static CUploader::UrlOpener opener;
    return opener;
}

// The request body as the pieces it is made of, read in place: copying a 4K
// picture into one array costs about as much as sending it, most of it in
// faulting in fresh pages.
class JoinedBody : public QIODevice
{
public:
    explicit JoinedBody(QByteArrayList pieces) : pieces(std::move(pieces))
    {
        for (const QByteArray &piece : this->pieces)
            total += piece.size();
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return total; }
    // No rewind once any of it has gone out: the host may have taken the
    // upload already, and a second one would store it twice.
    bool reset() override { return pos() == 0 && QIODevice::reset(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        qint64 start = 0;
        const qint64 from = pos();
        for (const QByteArray &piece : pieces) {
            const qint64 end = start + piece.size();
            if (done < maxSize && from + done < end) {
                const qint64 offset = from + done - start;
                const qint64 count = qMin(maxSize - done, end - start - offset);
                std::memcpy(data + done, piece.constData() + offset, size_t(count));
                done += count;
            }
            start = end;
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayList pieces;
    qint64 total = 0;
};

} // namespace

CUploader::CUploader(QObject *parent)
    : QObject(parent), uploadHost(DefaultUploadHost()),
      uploadPath(QStringLiteral("/upload_3_0.php")), imageHost(uploadHost)
{}

QString CUploader::DefaultUploadHost()
{
    return CServiceHost::address("QUORVANE_UPLOAD_HOST");
}

const QStringList &CUploader::RetiredKeys()
{
    static const QStringList keys{
        QStringLiteral("10383027465512093847561029384756"),
        QStringLiteral("28374650192837465019283746501928"),
        QStringLiteral("55512340876123098765432101234567"),
        QStringLiteral("00000000000000000000000000000000"),
        QStringLiteral("12345678901234567890123456789012"),
        QStringLiteral("73625140817263540918273645091827"),
        QStringLiteral("88888888888888888888888888888888"),
        QStringLiteral("40213768502134786502318476502134"),
        QStringLiteral("6071829304152637480910213243546"),
    };
    return keys;
}

void CUploader::SetTransferTimeout(int msec)
{
    transferTimeout = msec;
}

void CUploader::SetExchangeDeadline(int msec)
{
    exchangeDeadline = msec;
}

void CUploader::SetUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

QString CUploader::RandomDigits(int count)
{
    // The key identifies the installation to the host: it must not be
    // guessable, so it comes from the system's generator.
    QString digits;
    digits.reserve(count);
    for (int i = 0; i < count; ++i)
        digits.append(QLatin1Char(char('0' + QRandomGenerator::system()->bounded(9))));
    return digits;
}

void CUploader::StartUpload(const QPixmap &picture)
{
    const std::unique_ptr<QSettings> store = CStoredSettings::open();
    QSettings &settings = *store;

    const bool png =
        CStoredSettings::value(settings, CStoredSettings::OutputPixmapFormat).toString() ==
        QLatin1String("png");
    const int quality =
        CStoredSettings::value(settings, CStoredSettings::OutputPixmapQuality).toInt();
    QByteArray image;
    if (png) {
        // The same writer as saving: Qt's is several times slower.
        image = CPngWriter::encode(picture.toImage(), quality);
    } else {
        QBuffer buffer(&image);
        buffer.open(QIODevice::ReadWrite);
        picture.save(&buffer, "JPG", quality);
    }

    const QByteArray boundary = RandomDigits(10).toLatin1();

    const QString storedKey = settings.value(CStoredSettings::InstallationKey, "x").toString();
    if (storedKey == QLatin1String("x") || RetiredKeys().contains(storedKey))
        settings.setValue(CStoredSettings::InstallationKey, RandomDigits(32));

    const QByteArray installationKey =
        settings.value(CStoredSettings::InstallationKey, "undefined").toString().toLatin1();
    CAccountKey::readLater(this, [=](const QString &accountKey) {
        Post(boundary, installationKey, accountKey.toLatin1(), image);
    });
}

void CUploader::Post(const QByteArray &boundary, const QByteArray &installationKey,
                     const QByteArray &accountKey, const QByteArray &image)
{
    const QByteArray crlf("\r\n");
    QByteArray head;
    head += "--" + boundary + crlf;
    head += "Content-Disposition: form-data;name=\"pk\"" + crlf + crlf;
    head += installationKey + crlf;
    head += "--" + boundary + crlf;
    head += "Content-Disposition: form-data;name=\"uk\"" + crlf + crlf;
    head += accountKey + crlf;
    head += "--" + boundary + crlf;
    head += "Content-Disposition: form-data; name=\"screenfile\"; filename=\"x1\"" + crlf;
    head += "Content-Type: image/png" + crlf + crlf;
    auto *body = new JoinedBody({head, image, crlf + "--" + boundary + "--"});

    // The host text goes through QUrl so that only its host and port can
    // steer the connection; the path is always our own.
    const QUrl address(QStringLiteral("http://") + uploadHost);

    // The host text goes out as given, but never a line break into the head.
    QByteArray hostField = uploadHost.toLatin1();
    hostField.removeIf([](char c) { return uchar(c) < 0x20 || c == 0x7f; });
    const QByteArray requestHead =
        "POST " + uploadPath.toLatin1() + " HTTP/1.1\r\nHost: " + hostField +
        "\r\nCache-Control: no-cache\r\nAccept: */*\r\n"
        "User-Agent: Quorvane uploader\r\n"
        "Content-Type: multipart/form-data; boundary=" +
        boundary + "\r\nContent-Length: " + QByteArray::number(body->size());

    currentClient = new CBoundedReply(address.host(), quint16(address.port(80)), requestHead, body,
                                      MaxAnswerBytes, exchangeDeadline, this);
    currentClient->setStallTimeout(transferTimeout);
    connect(currentClient, &CBoundedReply::finished, this, &CUploader::UploadFinished);
}

void CUploader::UploadFinished()
{
    // Read the reply that finished, which is the current one while callers
    // keep to one upload at a time, and stays right when they do not.
    auto *watch = qobject_cast<CBoundedReply *>(sender());
    if (!watch)
        watch = currentClient;
    if (!watch)
        return;
    // Done with once read; it holds the picture it sent.
    watch->deleteLater();
    if (watch == currentClient)
        currentClient = nullptr;

    if (watch->outcome() != CBoundedReply::Answered) {
        emit LinkReceived(QStringLiteral("Error:") + watch->errorText());
        return;
    }

    const QString text = CUploadReply::DecodeAnswer(watch->body());
    const QStringList fields = CUploadReply::SplitFields(text);

    const std::unique_ptr<QSettings> store = CStoredSettings::open();
    QSettings &settings = *store;
    const int mode = CStoredSettings::value(settings, CStoredSettings::ClipboardContent).toInt();
    const QString pattern =
        CStoredSettings::value(settings, CStoredSettings::LinkTemplate).toString();
    const QString link = CUploadReply::ClipboardText(mode, fields, pattern, imageHost);

    // An answer without the form the user chose is no success: the
    // clipboard keeps what the user had there.
    if (link.trimmed().isEmpty()) {
        emit LinkReceived(QStringLiteral("Error:") +
                          tr("The host's answer holds no link of the chosen kind."));
        return;
    }

    QApplication::clipboard()->setText(link, QClipboard::Clipboard);

    // The link comes from the network: only a web address may reach the
    // browser, never a file or a custom scheme that starts a program.
    const QUrl url = CUploadReply::WebLink(link);
    if (CStoredSettings::value(settings, CStoredSettings::AutoOpenBrowser).toBool() &&
        CUploadReply::ModeOpensBrowser(mode) && !url.isEmpty()) {
        if (urlOpener())
            urlOpener()(url);
        else
            QDesktopServices::openUrl(url);
    }

    emit LinkReceived(tr("Link to your screenshot:") + QLatin1Char('\n') + link +
                      QLatin1String("\n\n") +
                      tr("It has been copied into clipboard.\nPress CTRL+V or SHIFT+INS for paste "
                         "link anywhere."));
}
