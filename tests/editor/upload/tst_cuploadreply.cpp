#include "upload/cuploadreply.h"

#include <QtTest>

class tst_CUploadReply : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void fillTemplate_data();
    void fillTemplate();
    void clipboardText_data();
    void clipboardText();
    void webLink_data();
    void webLink();
};

static const QString host = QStringLiteral("127.0.0.1:8466");

void tst_CUploadReply::split_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("five fields") << QByteArray("p\\rf\\rb\\rs\\ri")
                                 << QStringList{"p", "f", "b", "s", "i"};
    QTest::newRow("no separator") << QByteArray("http://h/a\\b")
                                  << QStringList{"http://h/ab", "", "", "", ""};
    QTest::newRow("empty") << QByteArray() << QStringList{"", "", "", "", ""};
    QTest::newRow("six fields") << QByteArray("1\\r2\\r3\\r4\\r5\\r6")
                                << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("extra text after the fifth separator")
        << QByteArray("1\\r2\\r3\\r4\\r5\\r\\r\\rjunk") << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("empty fields") << QByteArray("\\r\\r\\r\\r") << QStringList{"", "", "", "", ""};
    QTest::newRow("backslash before another letter")
        << QByteArray("a\\nbr\\rc") << QStringList{"anbr", "c", "", "", ""};
    QTest::newRow("double backslash before r")
        << QByteArray("a\\\\rb") << QStringList{"a", "b", "", "", ""};
    QTest::newRow("trailing backslash") << QByteArray("a\\") << QStringList{"a", "", "", "", ""};
    QTest::newRow("plain r") << QByteArray("rr\\rr") << QStringList{"rr", "r", "", "", ""};
    QTest::newRow("carriage return byte")
        << QByteArray("a\rb\\rc\r\n") << QStringList{"a\rb", "c\r\n", "", "", ""};
    QTest::newRow("zero byte") << QByteArray("a\\rb\0c\\rd", 9)
                               << QStringList{"a", "b", "", "", ""};
    QTest::newRow("zero byte first") << QByteArray("\0a\\rb", 5) << QStringList{"", "", "", "", ""};
    QTest::newRow("latin-1 bytes")
        << QByteArray("\xe9\\r\xff")
        << QStringList{QStringLiteral("\u00e9"), QStringLiteral("\u00ff"), "", "", ""};
}

void tst_CUploadReply::split()
{
    QFETCH(QByteArray, answer);
    QTEST(CUploadReply::SplitFields(CUploadReply::DecodeAnswer(answer)), "fields");
}

void tst_CUploadReply::fillTemplate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("filled");

    const QStringList fields{"http://page", "bb", "blog", "http://s", "http://" + host + "/f.png"};
    QTest::newRow("default template")
        << CUploadReply::DefaultTemplate() << fields
        << "<a href=\"http://page\"><img src=\"http://" + host + "/f.png\"></a>";
    QTest::newRow("every occurrence")
        << "[LINK][LINK] [FILE][FILE]" << fields
        << "http://pagehttp://page http://" + host + "/f.pnghttp://" + host + "/f.png";
    QTest::newRow("thumbnail") << "[THUMBNAIL]" << fields << "http://" + host + "/small/f.png";
    QTest::newRow("thumbnail, every host occurrence")
        << "[THUMBNAIL]" << QStringList{"", "", "", "", host + "/a/" + host + "/b"}
        << host + "/small/a/" + host + "/small/b";
    QTest::newRow("thumbnail without the image host")
        << "[THUMBNAIL]" << QStringList{"", "", "", "", "http://elsewhere/f.png"}
        << "http://elsewhere/f.png";
    QTest::newRow("host without slash is no match")
        << "[THUMBNAIL]" << QStringList{"", "", "", "", "http://" + host + "?f.png"}
        << "http://" + host + "?f.png";
    QTest::newRow("field 1 brings [FILE]")
        << "[LINK]" << QStringList{"x[FILE]y", "", "", "", "F"} << "xFy";
    QTest::newRow("field 1 brings [THUMBNAIL]")
        << "[LINK]" << QStringList{"[THUMBNAIL]", "", "", "", host + "/t"} << host + "/small/t";
    QTest::newRow("field 5 brings [LINK], not replaced")
        << "[FILE]" << QStringList{"P", "", "", "", "[LINK]"} << "[LINK]";
    QTest::newRow("other letter cases")
        << "[link] [File] [thumbnail]" << fields << "[link] [File] [thumbnail]";
}

void tst_CUploadReply::fillTemplate()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, fields);
    QTEST(CUploadReply::FillTemplate(pattern, fields, host), "filled");
}

void tst_CUploadReply::clipboardText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 page link") << 0 << "page";
    QTest::newRow("1 forum code") << 1 << "forum";
    QTest::newRow("2 short link") << 2 << "short";
    QTest::newRow("3 blog html") << 3 << "blog";
    QTest::newRow("4 template") << 4 << "page|file";
    QTest::newRow("5 unknown") << 5 << "";
    QTest::newRow("-1 unknown") << -1 << "";
}

void tst_CUploadReply::clipboardText()
{
    QFETCH(int, mode);
    const QStringList fields{"page", "forum", "blog", "short", "file"};
    QTEST(CUploadReply::ClipboardText(mode, fields, "[LINK]|[FILE]", host), "text");
}

void tst_CUploadReply::webLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("web");

    QTest::newRow("http") << "http://127.0.0.1:8466/v/abc" << true;
    QTest::newRow("https") << "https://example.org/x" << true;
    QTest::newRow("upper-case scheme") << "HTTP://example.org/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("custom scheme") << "quorvane-run://x" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org/f" << false;
    QTest::newRow("absolute path") << "/usr/bin/xterm" << false;
    QTest::newRow("relative path") << "v/abc" << false;
    QTest::newRow("http without host") << "http:///etc/passwd" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("html snippet") << "<a href=\"http://x\">" << false;
    // Read as a browser reads a pasted link.
    QTest::newRow("blank in the path") << "http://127.0.0.1:8466/a b" << true;
    QTest::newRow("line break after it") << "http://127.0.0.1:8466/v/abc\n" << true;
    QTest::newRow("blanks around it") << " \thttps://example.org/x\r\n" << true;
    QTest::newRow("blank in the host") << "http://exa mple.org/" << false;
    QTest::newRow("file url after a line break") << "\nfile:///etc/passwd" << false;
}

void tst_CUploadReply::webLink()
{
    QFETCH(QString, text);
    QTEST(CUploadReply::IsWebLink(text), "web");
}

QTEST_APPLESS_MAIN(tst_CUploadReply)
#include "tst_cuploadreply.moc"
