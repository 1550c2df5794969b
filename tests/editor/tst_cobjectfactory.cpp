#include "cobjectfactory.h"
#include "objects/cvectorsimplesizable.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "testsettings.h"

#include <memory>
#include <QSettings>
#include <QtTest>

class tst_CObjectFactory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void toolMakesItsObject_data();
    void toolMakesItsObject();
    void counterFollowsLargestNumber();
    void textTakesPenAndFont();
    void watermark_data();
    void watermark();
};

void tst_CObjectFactory::initTestCase()
{
    QVERIFY(TestSettings::isolated());
}

void tst_CObjectFactory::init()
{
    TestSettings::clear();
}

void tst_CObjectFactory::toolMakesItsObject_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type"); // dtNone: no object
    QTest::addColumn<int>("addon");
    QTest::addColumn<bool>("pen"); // drawn with the stored pen
    QTest::newRow("pen") << int(dtPen) << int(dtPen) << int(daNone) << true;
    QTest::newRow("ellipse") << int(dtEllipse) << int(dtEllipse) << int(daNone) << true;
    QTest::newRow("rectangle") << int(dtRectangle) << int(dtRectangle) << int(daNone) << true;
    QTest::newRow("line") << int(dtLine) << int(dtLine) << int(daNone) << true;
    QTest::newRow("arrow") << int(dtArrow) << int(dtArrow) << int(daNone) << true;
    QTest::newRow("bug arrow") << int(dtArrowBug) << int(dtArrow) << int(daBug) << true;
    QTest::newRow("ok arrow") << int(dtArrowOk) << int(dtArrow) << int(daOk) << true;
    QTest::newRow("question arrow")
        << int(dtArrowQuestion) << int(dtArrow) << int(daQuestion) << true;
    QTest::newRow("wtf arrow") << int(dtArrowWtf) << int(dtArrow) << int(daWtf) << true;
    QTest::newRow("blonde arrow") << int(dtArrowBlonde) << int(dtArrow) << int(daBlonde) << true;
    QTest::newRow("cancel arrow") << int(dtArrowCancel) << int(dtArrow) << int(daCancel) << true;
    QTest::newRow("left mouse arrow")
        << int(dtArrowLeftMouse) << int(dtArrow) << int(daLeftMouse) << true;
    QTest::newRow("right mouse arrow")
        << int(dtArrowRightMouse) << int(dtArrow) << int(daRightMouse) << true;
    QTest::newRow("counter") << int(dtArrowCounter) << int(dtArrow) << int(daCounter) << true;
    QTest::newRow("crop") << int(dtCrop) << int(dtCrop) << int(daNone) << false;
    QTest::newRow("slingshot") << int(dtSlingshot) << int(dtSlingshot) << int(daNone) << false;
    QTest::newRow("blur") << int(dtBlur) << int(dtBlur) << int(daNone) << false;
    QTest::newRow("text: made by its dialog") << int(dtText) << int(dtNone) << 0 << false;
    QTest::newRow("no tool") << int(dtNone) << int(dtNone) << 0 << false;
    QTest::newRow("picture") << int(dtPicture) << int(dtNone) << 0 << false;
    QTest::newRow("delete") << int(dtDelete) << int(dtNone) << 0 << false;
}

void tst_CObjectFactory::toolMakesItsObject()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    QFETCH(int, addon);
    QFETCH(bool, pen);
    QSettings settings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("DefaultPenColor"), QColor(Qt::darkGreen));
    settings.setValue(QStringLiteral("DefaultPenWidth"), 9);
    const CObjectFactory factory(&settings);
    std::unique_ptr<CVectorObject> made(factory.create(DrawTools(tool), QPointF(12, 34), {}));
    if (type == dtNone) {
        QVERIFY(!made);
        return;
    }
    QVERIFY(made);
    QCOMPARE(made->type, type);
    QCOMPARE(made->addon, addon);
    QCOMPARE(made->state, int(osDrawing));
    if (pen) {
        QCOMPARE(made->penColor, QColor(Qt::darkGreen));
        QCOMPARE(made->penWidth, 9);
    }
    if (auto *arrow = dynamic_cast<CVectorSimpleSizable *>(made.get()))
        QCOMPARE(arrow->number, 1);
}

// Never renumbered: the next number follows the largest one left.
void tst_CObjectFactory::counterFollowsLargestNumber()
{
    QSettings settings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    const CObjectFactory factory(&settings);
    QList<CVectorObject *> existing;
    for (int i = 0; i < 3; ++i)
        existing << factory.create(dtArrowCounter, QPointF(), existing);
    existing << factory.create(dtArrowBug, QPointF(), existing);
    delete existing.takeAt(1);
    std::unique_ptr<CVectorObject> next(factory.create(dtArrowCounter, QPointF(), existing));
    QCOMPARE(dynamic_cast<CVectorSimpleSizable *>(next.get())->number, 4);
    qDeleteAll(existing);
}

void tst_CObjectFactory::textTakesPenAndFont()
{
    QSettings settings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("DefaultPenColor"), QColor(Qt::magenta));
    settings.setValue(QStringLiteral("DefaultFont"), QFont(QStringLiteral("DejaVu Serif"), 21));
    const CObjectFactory factory(&settings);
    QCOMPARE(factory.defaultFont().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(factory.defaultFont().pointSize(), 21);
    const QFont chosen(QStringLiteral("DejaVu Sans"), 14);
    std::unique_ptr<CVectorText> text(
        factory.createText(chosen, QPointF(5, 6), QStringLiteral("note")));
    QCOMPARE(text->GetText(), QStringLiteral("note"));
    QCOMPARE(text->GetFont().family(), chosen.family());
    QCOMPARE(text->penColor, QColor(Qt::magenta));
    // Placed whole at once, not drawn by a drag.
    QCOMPARE(text->state, int(osIdle));
}

void tst_CObjectFactory::watermark_data()
{
    QTest::addColumn<QVariant>("use");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("anchor");
    QTest::newRow("none asked for") << QVariant() << 0 << QPoint();
    QTest::newRow("left top") << QVariant(true) << 0 << QPoint(0, 0);
    QTest::newRow("left bottom") << QVariant(true) << 1 << QPoint(0, 139);
    QTest::newRow("right top") << QVariant(true) << 2 << QPoint(119, 0);
    QTest::newRow("right bottom") << QVariant(true) << 3 << QPoint(119, 139);
}

void tst_CObjectFactory::watermark()
{
    QFETCH(QVariant, use);
    QFETCH(int, position);
    QFETCH(QPoint, anchor);
    QSettings settings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    if (use.isValid())
        settings.setValue(QStringLiteral("UseWatermark"), use);
    settings.setValue(QStringLiteral("WatermarkPosition"), position);
    settings.setValue(QStringLiteral("WatermarkText"), QStringLiteral("mine"));
    const CObjectFactory factory(&settings);
    std::unique_ptr<CVectorWatermark> mark(factory.createWatermark());
    QCOMPARE(bool(mark), use.isValid());
    if (!mark)
        return;
    QCOMPARE(mark->type, int(dtWatermark));
    QCOMPARE(mark->position, position);
    QCOMPARE(QPoint(mark->x, mark->y), anchor);
    QCOMPARE(mark->text, QStringLiteral("mine"));
}

QTEST_MAIN(tst_CObjectFactory)
#include "tst_cobjectfactory.moc"
