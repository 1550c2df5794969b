#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QtTest>

class tst_Resources : public QObject
{
    Q_OBJECT
private slots:
    void picture_data();
    void picture();
    void badgeWithoutSlash_data();
    void badgeWithoutSlash();
    void noOtherPictures();

private:
    static QList<QPair<QString, QSize>> expected();
};

QList<QPair<QString, QSize>> tst_Resources::expected()
{
    const QSize icon(32, 32);
    const QSize badge(48, 48);
    return {
        {":/images/mainicon32x32.png", icon},
        {":/images/new32x32.png", icon},
        {":/images/open32x32.png", icon},
        {":/images/save32x32.png", icon},
        {":/images/font32x32.png", icon},
        {":/images/objects32x32.png", icon},
        {":/images/color32x32.png", icon},
        {":/images/width32x32.png", icon},
        {":/images/upload32x32.png", icon},
        {":/images/close32x32.png", icon},
        {":/images/delete32x32.png", icon},
        {":/images/editor/arrow32x32.png", icon},
        {":/images/editor/bug32x32.png", icon},
        {":/images/editor/ok32x32.png", icon},
        {":/images/editor/question32x32.png", icon},
        {":/images/editor/wtf32x32.png", icon},
        {":/images/editor/blonde32x32.png", icon},
        {":/images/editor/counter32x32.png", icon},
        {":/images/editor/cancel32x32.png", icon},
        {":/images/editor/leftmouse32x32.png", icon},
        {":/images/editor/rightmouse32x32.png", icon},
        {":/images/editor/box32x32.png", icon},
        {":/images/editor/crop32x32.png", icon},
        {":/images/editor/rectangle32x32.png", icon},
        {":/images/editor/ellipse32x32.png", icon},
        {":/images/editor/line32x32.png", icon},
        {":/images/editor/pencil32x32.png", icon},
        {":/images/editor/text32x32.png", icon},
        {":/images/editor/blur32x32.png", icon},
        {":/images/editor/image32x32.png", icon},
        {":/images/editor/point12x12.png", QSize(12, 12)},
        {":/images/editor/arrow64x64.png", QSize(64, 64)},
        {":/images/editor/drawAddon/daBug.png", badge},
        {":/images/editor/drawAddon/daOk.png", badge},
        {":/images/editor/drawAddon/daQuestion.png", badge},
        {":/images/editor/drawAddon/daWtf.png", badge},
        {":/images/editor/drawAddon/daBlonde.png", badge},
        {":/images/editor/drawAddon/daCounter.png", badge},
        {":/images/editor/drawAddon/daCancel.png", badge},
        {":/images/editor/drawAddon/daLeftMouse.png", badge},
        {":/images/editor/drawAddon/daRightMouse.png", badge},
        {":/images/box/01.png", QSize(64, 64)},
        {":/images/box/02.png", QSize(128, 128)},
        {":/images/box/03.png", QSize(256, 256)},
        {":/images/box/04.png", QSize(1024, 800)},
        {":/images/box/05.png", QSize(1024, 800)},
    };
}

void tst_Resources::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const auto &entry : expected())
        QTest::newRow(qPrintable(entry.first)) << entry.first << entry.second;
}

void tst_Resources::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray data = file.readAll();
    // PNG signature, then the IHDR chunk: width, height, bit depth, colour type.
    QVERIFY(data.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(data.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(quint8(data.at(24))), 8);
    QCOMPARE(int(quint8(data.at(25))), 6);

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
}

void tst_Resources::badgeWithoutSlash_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"daBug", "daOk", "daQuestion", "daWtf", "daBlonde", "daCounter",
                             "daCancel", "daLeftMouse", "daRightMouse"})
        QTest::newRow(name) << QString(name);
}

void tst_Resources::badgeWithoutSlash()
{
    QFETCH(QString, name);
    const QImage slashless(":images/editor/drawAddon/" + name + ".png");
    const QImage slashed(":/images/editor/drawAddon/" + name + ".png");
    QVERIFY(!slashless.isNull());
    QCOMPARE(slashless.convertToFormat(QImage::Format_ARGB32),
             slashed.convertToFormat(QImage::Format_ARGB32));
}

void tst_Resources::noOtherPictures()
{
    QStringList wanted;
    for (const auto &entry : expected())
        wanted << entry.first;
    QStringList found;
    QDirIterator it(":/images", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    wanted.sort();
    found.sort();
    QCOMPARE(found, wanted);
}

QTEST_GUILESS_MAIN(tst_Resources)
#include "tst_resources.moc"
