#include "imagehost.h"

#include "boundedtcpserver.h"
#include "files/cpngchunkcheck.h"
#include "multipartform.h"

#include <cstring>
#include <future>
#include <QBuffer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtEndian>

using Status = QHttpServerResponder::StatusCode;

namespace {

const char uploadPath[] = "/upload_3_0.php";
const char versionPath[] = "/get_current_version.php";
const char currentVersion[] = "3.0";
const int idLength = 12;
const QString idPattern = QStringLiteral("[0-9a-z]{12}");

QHttpServerResponse text(const QByteArray &message, Status status)
{
    return QHttpServerResponse("text/plain; charset=utf-8", message + '\n', status);
}

// Files are written beside their place and renamed into it, so a reader
// never sees a part of one and a failure leaves nothing under a served name.
// Not synced to disk: a stand-in host need not keep its uploads through a
// power cut, and syncing costs more than the rest of an upload.
bool writePart(const QString &part, const QByteArray &bytes)
{
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (written && out.error() == QFileDevice::NoError)
        return true;
    QFile::remove(part);
    return false;
}

// Whether the compressed image data of a PNG file is no longer than its
// pixels could need: stored uncompressed, with generous room for block and
// flush markers. Any encoder stays within that; a file past it makes the
// decoder inflate data that no pixel takes, seconds per gigabyte on the
// host's only thread. Files that are no plain PNG are left to the decoder.
bool pngDataFits(const QByteArray &file)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!file.startsWith(QByteArray::fromRawData(signature, 8)) || file.size() < 33 ||
        std::memcmp(file.constData() + 12, "IHDR", 4) != 0)
        return true;
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    const quint64 width = qFromBigEndian<quint32>(bytes + 16);
    const quint64 height = qFromBigEndian<quint32>(bytes + 20);
    const int depth = bytes[24];
    const int colour = bytes[25];
    const bool interlaced = bytes[28] != 0;
    const int channels = colour == 0 || colour == 3 ? 1
                         : colour == 2              ? 3
                         : colour == 4              ? 2
                         : colour == 6              ? 4
                                                    : 0;
    // Beyond the bounds of 31 bits the decoder refuses the file anyway.
    if (channels == 0 || depth == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return true;
    const quint64 bits = quint64(channels) * quint64(depth);

    // Filtered rows: a filter byte and the packed samples per row, for each
    // of the seven passes of an interlaced picture.
    struct Pass
    {
        quint64 x, y, dx, dy;
    };
    static const Pass whole[] = {{0, 0, 1, 1}};
    static const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass *passes = interlaced ? adam7 : whole;
    const int passCount = interlaced ? 7 : 1;
    quint64 raw = 0;
    for (int i = 0; i < passCount; ++i) {
        const Pass &pass = passes[i];
        const quint64 columns = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const quint64 rows = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        quint64 passBytes = 0;
        if (columns == 0 || rows == 0)
            continue;
        // Past 2^60 bytes no upload could come near; no sum overflows.
        if (qMulOverflow(rows, 1 + (columns * bits + 7) / 8, &passBytes) ||
            (raw += passBytes) > (quint64(1) << 60))
            return true;
    }
    const quint64 needed = raw + raw / 256 + 4096;

    quint64 data = 0;
    for (qsizetype at = 8; at + 8 <= file.size();) {
        const quint64 length = qFromBigEndian<quint32>(bytes + at);
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0) {
            data += qMin(length, quint64(file.size() - at - 8));
            if (data > needed)
                return false;
        }
        at += 12 + qsizetype(qMin(length, quint64(file.size())));
    }
    return true;
}

QRegularExpressionMatch matchPath(const QString &pattern, const QString &path)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(path);
}

} // namespace

ImageHost::ImageHost(const QString &dataFolder, QObject *parent)
    : QAbstractHttpServer(parent), data(dataFolder), tcp(new BoundedTcpServer(maxUploadBytes, this))
{
    // A file declaring more pixels than this is refused before any of them
    // is allocated.
    QImageReader::setAllocationLimit(maxImageMegabytes);
}

void ImageHost::SetIdleTimeout(int ms)
{
    tcp->SetIdleTimeout(ms);
}

void ImageHost::SetRequestTimeout(int ms)
{
    tcp->SetRequestTimeout(ms);
}

bool ImageHost::Listen(quint16 port)
{
    if (!data.mkpath(QStringLiteral("small"))) {
        errorText = QStringLiteral("cannot create the data folder %1").arg(data.absolutePath());
        return false;
    }
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        errorText = tcp->errorString();
        return false;
    }
    bind(tcp);
    return true;
}

QString ImageHost::BaseUrl() const
{
    const quint16 port = tcp->serverPort();
    const QString address = tcp->serverAddress().toString();
    return port == 80 ? QStringLiteral("http://%1").arg(address)
                      : QStringLiteral("http://%1:%2").arg(address).arg(port);
}

bool ImageHost::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    respond(request).write(makeResponder(request, socket));
    BoundedTcpServer::RequestHandled(socket);
    return true;
}

void ImageHost::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    text("Not found.", Status::NotFound).write(makeResponder(request, socket));
    BoundedTcpServer::RequestHandled(socket);
}

QHttpServerResponse ImageHost::respond(const QHttpServerRequest &request)
{
    const QString path = request.url().path();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool get = request.method() == QHttpServerRequest::Method::Get;

    if (path == QLatin1String(uploadPath)) {
        if (!post)
            return text("Uploads are sent with POST.", Status::MethodNotAllowed);
        return upload(request);
    }
    if (path == QLatin1String(versionPath)) {
        if (!post)
            return text("The version is asked with POST.", Status::MethodNotAllowed);
        return QHttpServerResponse("text/plain; charset=utf-8", QByteArray(currentVersion));
    }

    QRegularExpressionMatch match;
    if ((match = matchPath(QStringLiteral("/v/(%1)").arg(idPattern), path)).hasMatch()) {
        return get ? page(match.captured(1))
                   : text("Only GET is served here.", Status::MethodNotAllowed);
    }
    if ((match = matchPath(QStringLiteral("/s/(%1)").arg(idPattern), path)).hasMatch()) {
        if (!get)
            return text("Only GET is served here.", Status::MethodNotAllowed);
        if (storedName(match.captured(1)).isEmpty())
            return text("No such screenshot.", Status::NotFound);
        QHttpServerResponse redirect = text("Moved.", Status::Found);
        redirect.addHeader("Location", (BaseUrl() + "/v/" + match.captured(1)).toLatin1());
        return redirect;
    }
    const QString filePattern = QStringLiteral("/(small/)?(%1\\.(?:png|jpg))").arg(idPattern);
    if ((match = matchPath(filePattern, path)).hasMatch()) {
        return get ? file(match.captured(1), match.captured(2))
                   : text("Only GET is served here.", Status::MethodNotAllowed);
    }
    return text("Not found.", Status::NotFound);
}

QHttpServerResponse ImageHost::upload(const QHttpServerRequest &request)
{
    const QByteArray boundary = MultipartForm::BoundaryOf(request.value("Content-Type"));
    if (boundary.isEmpty())
        return text("Expected a multipart/form-data upload.", Status::BadRequest);
    const std::optional<QList<MultipartForm::Part>> parts =
        MultipartForm::Parse(request.body(), boundary);
    if (!parts)
        return text("The multipart form is malformed.", Status::BadRequest);

    const MultipartForm::Part *screen = nullptr;
    for (const MultipartForm::Part &part : *parts) {
        if (part.name == "screenfile")
            screen = &part;
    }
    if (!screen)
        return text("The form has no screenfile part.", Status::BadRequest);

    QString id;
    do {
        id = newId();
    } while (!storedName(id).isEmpty());
    // The upload goes to disk while it is checked, and takes its name only
    // once it proved an image and its thumbnail is in place.
    const QString filePart = data.filePath(id + QStringLiteral(".part"));
    const QString thumbnailPart = data.filePath(QStringLiteral("small/") + id + ".part");
    const std::shared_future<bool> fileWritten =
        std::async(std::launch::async | std::launch::deferred, writePart, filePart, screen->data)
            .share();

    // The sender's file name and part type are ignored: the content decides.
    QBuffer buffer;
    buffer.setData(screen->data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QString extension;
    if (format == "png")
        extension = QStringLiteral("png");
    else if (format == "jpeg")
        extension = QStringLiteral("jpg");
    if (format == "png") {
        // A chunk claiming more than the upload holds would have the decoder
        // allocate and wait for all of it.
        QByteArray refusal = CPngChunkCheck::Problem(screen->data).toUtf8();
        if (refusal.isEmpty() && !pngDataFits(screen->data))
            refusal = "The PNG image holds more data than its pixels need.";
        if (!refusal.isEmpty()) {
            fileWritten.wait();
            QFile::remove(filePart);
            return text(refusal, Status::UnsupportedMediaType);
        }
    }
    const QImage image = extension.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        fileWritten.wait();
        QFile::remove(filePart);
        return text("The screenfile is not a PNG or JPEG image.", Status::UnsupportedMediaType);
    }
    const QString name = id + QLatin1Char('.') + extension;

    QImage thumbnail = image;
    if (image.width() > thumbnailSize || image.height() > thumbnailSize)
        thumbnail = image.scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    QByteArray thumbnailBytes;
    QBuffer thumbnailBuffer(&thumbnailBytes);
    thumbnailBuffer.open(QIODevice::WriteOnly);
    // Thumbnail first: a stored upload always has its thumbnail.
    if (!thumbnail.save(&thumbnailBuffer, format.constData()) ||
        !writePart(thumbnailPart, thumbnailBytes) ||
        !QFile::rename(thumbnailPart, data.filePath(QStringLiteral("small/") + name)) ||
        !fileWritten.get() || !QFile::rename(filePart, data.filePath(name))) {
        fileWritten.wait();
        QFile::remove(filePart);
        QFile::remove(thumbnailPart);
        QFile::remove(data.filePath(QStringLiteral("small/") + name));
        return text("The upload could not be stored.", Status::InternalServerError);
    }

    const QString base = BaseUrl();
    const QString pageLink = base + "/v/" + id;
    const QString fileLink = base + QLatin1Char('/') + name;
    const QString thumbLink = base + "/small/" + name;
    const QStringList fields{
        pageLink,
        "[url=" + pageLink + "][img]" + thumbLink + "[/img][/url]",
        "<a href=\"" + pageLink + "\"><img src=\"" + thumbLink + "\" alt=\"Screenshot\"></a>",
        base + "/s/" + id,
        fileLink,
    };
    return QHttpServerResponse("text/plain; charset=utf-8",
                               fields.join(QStringLiteral("\\r")).toLatin1());
}

QHttpServerResponse ImageHost::page(const QString &id) const
{
    const QString name = storedName(id);
    if (name.isEmpty())
        return text("No such screenshot.", Status::NotFound);
    const QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Screenshot "
                       "%1</title></head>\n<body><a href=\"%2/%3\"><img src=\"%2/%3\" "
                       "alt=\"Screenshot %1\"></a></body></html>\n")
            .arg(id, BaseUrl(), name);
    return QHttpServerResponse("text/html; charset=utf-8", html.toUtf8());
}

QHttpServerResponse ImageHost::file(const QString &folder, const QString &name) const
{
    QFile in(data.filePath(folder + name));
    if (!in.open(QIODevice::ReadOnly))
        return text("No such file.", Status::NotFound);
    const QByteArray type = name.endsWith(QLatin1String(".png")) ? "image/png" : "image/jpeg";
    return QHttpServerResponse(type, in.readAll());
}

QString ImageHost::storedName(const QString &id) const
{
    for (const char *extension : {".png", ".jpg"}) {
        const QString name = id + QLatin1String(extension);
        if (data.exists(name))
            return name;
    }
    return QString();
}

QString ImageHost::newId()
{
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString id;
    for (int i = 0; i < idLength; ++i)
        id.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]));
    return id;
}
