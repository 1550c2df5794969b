#ifndef CUPLOADREPLY_H
#define CUPLOADREPLY_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// The image host's answer and the clipboard text made from it. Kept free of
// network and GUI types so that it can be exercised on arbitrary bytes.
class CUploadReply
{
public:
    // Positions in the list that SplitFields returns.
    enum Field
    {
        PageLink = 0,
        ForumCode = 1,
        BlogHtml = 2,
        ShortLink = 3,
        FileLink = 4
    };
    enum
    {
        FieldCount = 5
    };

    static QString DefaultTemplate();

    // The bytes up to the first zero byte, one character per byte.
    static QString DecodeAnswer(const QByteArray &answer);
    // Always FieldCount entries; fields end at a backslash followed by "r".
    static QStringList SplitFields(const QString &text);
    // The file link with "small/" after every "<imageHost>/".
    static QString ThumbnailLink(const QString &fileLink, const QString &imageHost);
    static QString FillTemplate(const QString &pattern, const QStringList &fields,
                                const QString &imageHost);
    // The text of clipboard mode `mode`; empty for an unknown mode.
    static QString ClipboardText(int mode, const QStringList &fields, const QString &pattern,
                                 const QString &imageHost);
    // Only the page link and the short link are ever opened.
    static bool ModeOpensBrowser(int mode);
    // Whether the text may be handed to the browser: an absolute web address.
    static bool IsWebLink(const QString &text);
    // The text as the address the browser gets, read as leniently as a
    // browser would (blanks and line breaks around it, a blank inside); an
    // empty QUrl when it is no absolute http or https address.
    static QUrl WebLink(const QString &text);
};

#endif // CUPLOADREPLY_H
