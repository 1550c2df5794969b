#include "contextmarker.h"
#include "ctoolaction.h"
#include "testsettings.h"

#include <QTranslator>
#include <QtTest>

class tst_CToolAction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void table_data();
    void table();
    void textsUseOwnContext();
};

void tst_CToolAction::initTestCase()
{
    QVERIFY(TestSettings::isolated());
}

void tst_CToolAction::init()
{
    TestSettings::clear();
}

void tst_CToolAction::table_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");

    const QKeySequence none;
    auto row = [](int value, const char *icon, const char *text, const char *tip,
                  const QKeySequence &key, bool enabled = true) {
        QTest::addRow("%d %s", value, text)
            << value << QString::fromLatin1(icon) << QString::fromLatin1(text)
            << QString::fromLatin1(tip) << key << enabled;
    };
    const char *box = ":/images/editor/box32x32.png";
    const char *hate = "I hate my screen :)";
    row(0, box, "Boxing", hate, none);
    row(1, ":/images/editor/pencil32x32.png", "Pencil", "Pencil", QKeySequence("Ctrl+6"));
    row(2, ":/images/editor/ellipse32x32.png", "Ellipse", "Draw ellipse", QKeySequence("Ctrl+4"));
    row(3, ":/images/editor/rectangle32x32.png", "Rectangle", "Draw rectangle",
        QKeySequence("Ctrl+3"));
    row(4, ":/images/editor/line32x32.png", "Line", "Draw line", QKeySequence("Ctrl+5"));
    row(5, ":/images/editor/arrow32x32.png", "Arrow", "Draw arrow", QKeySequence("Ctrl+2"));
    row(6, ":/images/editor/crop32x32.png", "Crop", "Crop", QKeySequence("Ctrl+1"));
    row(7, ":/images/editor/text32x32.png", "Text", "Draw Text", QKeySequence("Ctrl+T"));
    row(8, box, "Boxing", hate, none);
    row(9, ":/images/editor/blur32x32.png", "Blur area", "Hide area under Blur", none);
    row(10, ":/images/editor/bug32x32.png", "Bug Arrow", "Draw Bug Arrow", QKeySequence("Ctrl+7"));
    row(11, ":/images/editor/ok32x32.png", "OK Arrow", "Draw OK Arrow", QKeySequence("Ctrl+8"));
    row(12, ":/images/editor/question32x32.png", "Question Arrow", "Draw Question Arrow",
        QKeySequence("Ctrl+9"));
    row(13, ":/images/editor/wtf32x32.png", "WTF? Arrow", "Draw WTF Arrow", none);
    row(14, ":/images/editor/blonde32x32.png", "Blonde Arrow", "Draw Blonde Arrow", none);
    row(15, ":/images/editor/counter32x32.png", "Numbered Arrow", "Draw Numbered Arrows",
        QKeySequence("Ctrl+0"));
    row(16, ":/images/editor/cancel32x32.png", "Cancel Arrow", "Draw Cancel Arrows", none);
    row(17, ":/images/editor/image32x32.png", "Add picture",
        "Add another picture inside screenshot", none);
    row(18, ":/images/delete32x32.png", "Delete", "Delete selected object",
        QKeySequence(QKeySequence::Delete), false);
    row(19, "", "", "", none);
    row(20, ":/images/color32x32.png", "Pen color", "Select draw pen color", none);
    row(21, ":/images/width32x32.png", "Pen width", "Select draw pen width", none);
    row(22, ":/images/upload32x32.png", "Upload screenshot on server",
        "Upload screenshot on server", none);
    row(23, ":/images/save32x32.png", "Save screenshot on disk", "Save screenshot on disk", none);
    row(24, ":/images/close32x32.png", "Close", "Close", none);
    row(25, ":/images/editor/leftmouse32x32.png", "Left mouse click Arrow",
        "Draw Left mouse click Arrow", none);
    row(26, ":/images/editor/rightmouse32x32.png", "Right mouse click Arrow",
        "Draw Right mouse click Arrow", none);
    row(27, "", "", "", none);
    row(100, "", "", "", none);
    row(-1, "", "", "", none);
}

void tst_CToolAction::table()
{
    QFETCH(int, value);
    QFETCH(QString, iconPath);
    QFETCH(QKeySequence, shortcut);

    QObject owner;
    auto *action = new CToolAction(&owner, DrawTools(value));
    QCOMPARE(action->parent(), &owner);
    QCOMPARE(int(action->type), value);
    QCOMPARE(action->iconPath, iconPath);
    QTEST(action->text(), "text");
    QTEST(action->statusTip(), "statusTip");
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QTEST(action->isEnabled(), "enabled");
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    QCOMPARE(action->icon().isNull(), iconPath.isEmpty());
}

void tst_CToolAction::textsUseOwnContext()
{
    ContextMarker marker("CToolAction");
    QVERIFY(QCoreApplication::installTranslator(&marker));
    CToolAction crop(nullptr, dtCrop);
    CToolAction watermark(nullptr, dtWatermark);
    QCoreApplication::removeTranslator(&marker);

    QCOMPARE(crop.text(), QStringLiteral("<Crop>"));
    QCOMPARE(crop.statusTip(), QStringLiteral("<Crop>"));
    QVERIFY(watermark.text().isEmpty());
}

QTEST_MAIN(tst_CToolAction)
#include "tst_ctoolaction.moc"
