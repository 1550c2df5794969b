#include "upload/cuploadreply.h"

QString CUploadReply::DefaultTemplate()
{
    return QStringLiteral("<a href=\"[LINK]\"><img src=\"[FILE]\"></a>");
}

QString CUploadReply::DecodeAnswer(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf('\0');
    return QString::fromLatin1(end < 0 ? answer : answer.left(end));
}

QStringList CUploadReply::SplitFields(const QString &text)
{
    QStringList fields;
    QString current;
    bool escaped = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            escaped = true;
        } else if (c == QLatin1Char('r') && escaped) {
            fields.append(current);
            current.clear();
            escaped = false;
            if (fields.size() == FieldCount)
                return fields;
        } else {
            current.append(c);
            escaped = false;
        }
    }
    fields.append(current);
    while (fields.size() < FieldCount)
        fields.append(QString());
    return fields;
}

QString CUploadReply::ThumbnailLink(const QString &fileLink, const QString &imageHost)
{
    QString link = fileLink;
    const QString hostSlash = imageHost + QLatin1Char('/');
    return link.replace(hostSlash, hostSlash + QLatin1String("small/"));
}

QString CUploadReply::FillTemplate(const QString &pattern, const QStringList &fields,
                                   const QString &imageHost)
{
    QString text = pattern;
    text.replace(QLatin1String("[LINK]"), fields.value(PageLink));
    text.replace(QLatin1String("[FILE]"), fields.value(FileLink));
    text.replace(QLatin1String("[THUMBNAIL]"), ThumbnailLink(fields.value(FileLink), imageHost));
    return text;
}

QString CUploadReply::ClipboardText(int mode, const QStringList &fields, const QString &pattern,
                                    const QString &imageHost)
{
    switch (mode) {
    case 0:
        return fields.value(PageLink);
    case 1:
        return fields.value(ForumCode);
    case 2:
        return fields.value(ShortLink);
    case 3:
        return fields.value(BlogHtml);
    case 4:
        return FillTemplate(pattern, fields, imageHost);
    default:
        return QString();
    }
}

bool CUploadReply::ModeOpensBrowser(int mode)
{
    return mode == 0 || mode == 2;
}

bool CUploadReply::IsWebLink(const QString &text)
{
    return !WebLink(text).isEmpty();
}

QUrl CUploadReply::WebLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}
