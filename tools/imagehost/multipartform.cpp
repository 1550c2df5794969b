#include "multipartform.h"

namespace {

// "key=value" parameters of a header value, the value unquoted.
QByteArray parameter(const QByteArray &headerValue, const QByteArray &key)
{
    const QList<QByteArray> items = headerValue.split(';');
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QByteArray item = items.at(i).trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.left(equals).trimmed().toLower() != key)
            continue;
        QByteArray value = item.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

} // namespace

QByteArray MultipartForm::BoundaryOf(const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').constFirst().trimmed().toLower();
    if (type != "multipart/form-data")
        return QByteArray();
    const QByteArray boundary = parameter(contentType, "boundary");
    return boundary.size() <= 70 ? boundary : QByteArray();
}

std::optional<QList<MultipartForm::Part>> MultipartForm::Parse(const QByteArray &body,
                                                               const QByteArray &boundary)
{
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = 0;
    if (!body.startsWith(delimiter)) {
        // A preamble is allowed; the first delimiter then starts a line.
        pos = body.indexOf("\r\n" + delimiter);
        if (pos < 0)
            return std::nullopt;
        pos += 2;
    }
    pos += delimiter.size();

    QList<Part> parts;
    for (;;) {
        if (body.mid(pos, 2) == "--")
            return parts;
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return std::nullopt;
        Part part;
        const QList<QByteArray> lines = body.mid(pos, headEnd - pos).split('\n');
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return std::nullopt;
            if (line.left(colon).trimmed().toLower() != "content-disposition")
                continue;
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (value.split(';').constFirst().trimmed().toLower() != "form-data")
                return std::nullopt;
            part.name = parameter(value, "name");
            part.fileName = parameter(value, "filename");
        }
        const qsizetype dataStart = headEnd + 4;
        const qsizetype dataEnd = body.indexOf("\r\n" + delimiter, dataStart);
        if (dataEnd < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, dataEnd - dataStart);
        parts.append(part);
        pos = dataEnd + 2 + delimiter.size();
    }
}
