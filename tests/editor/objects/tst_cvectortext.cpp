#include "objects/cvectortext.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QColor Blue(0, 0, 255);

QFont sans12()
{
    return QFont(QStringLiteral("DejaVu Sans"), 12);
}

QFont serif72()
{
    return QFont(QStringLiteral("DejaVu Serif"), 72);
}

// Its "O" has curve control points outside the curves, so the control-point
// rectangle is wider than the bounding rectangle.
QFont italicSerif72()
{
    QFont font = serif72();
    font.setItalic(true);
    return font;
}

// Element-wise comparison with a tolerance: translating a path and laying it
// out at the moved point may differ in the last bits.
bool samePath(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i), eb = b.elementAt(i);
        if (ea.type != eb.type || qAbs(ea.x - eb.x) > 1e-6 || qAbs(ea.y - eb.y) > 1e-6)
            return false;
    }
    return true;
}

void mouse(CVectorObject &object, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    switch (type) {
    case QEvent::MouseButtonPress:
        object.MousePress(&event);
        break;
    case QEvent::MouseMove:
        object.MouseMove(&event);
        break;
    case QEvent::MouseButtonRelease:
        object.MouseRelease(&event);
        break;
    case QEvent::MouseButtonDblClick:
        object.MouseDoubleClick(&event);
        break;
    default:
        break;
    }
}

bool press(CVectorObject &object, QPointF pos)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    return object.MousePress(&event);
}

// Draws the object on a transparent image, the painter shifted by offset so
// that marks left of and above the origin stay in view.
QImage render(CVectorObject &object, QPointF offset = QPointF(), QSize size = QSize(320, 240))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(offset);
    object.Draw(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QPixmap solidHandle()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Blue);
    return pixmap;
}
} // namespace

class tst_CVectorText : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void layout_data();
    void layout();
    void setTextAndFontRebuild_data();
    void setTextAndFontRebuild();
    void hitTest_data();
    void hitTest();
    void dragMovesPaths();
    void moveIgnoredUnlessGrabbed_data();
    void moveIgnoredUnlessGrabbed();
    void doubleClick_data();
    void doubleClick();
    void moveBy_data();
    void moveBy();
    void drawing();
    void penWidthHasNoEffect();
    void selectionMarks_data();
    void selectionMarks();
};

void tst_CVectorText::construction()
{
    const CVectorText text(sans12(), QPointF(10, 40), QStringLiteral("Hi"), 7, Blue);
    QCOMPARE(text.type, int(dtText));
    QCOMPARE(text.state, int(osResizing));
    QCOMPARE(text.addon, int(daNone));
    QVERIFY(text.addonPixmap.isNull());
    QCOMPARE(text.penWidth, 7);
    QCOMPARE(text.penColor, Blue);
    QCOMPARE(text.GetText(), QStringLiteral("Hi"));
    QCOMPARE(text.GetFont(), sans12());
    QCOMPARE(text.baseline, QPointF(10, 40));
}

void tst_CVectorText::layout_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    // The lines expected to carry outlines, each with its baseline's drop
    // below the first line's.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qreal>>("drops");

    for (const QFont &font : {sans12(), serif72()}) {
        const QString size = QString::number(font.pointSize());
        auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(size + QLatin1String("pt ") + QLatin1String(name)));
        };
        *row("one line") << font << "Hello" << QStringList{"Hello"} << QList<qreal>{0};
        *row("two lines") << font << "ab\ncd" << QStringList{"ab", "cd"} << QList<qreal>{0, 30};
        *row("final line feed") << font << "ab\n" << QStringList{"ab"} << QList<qreal>{0};
        *row("empty middle line") << font << "ab\n\ncd" << QStringList{"ab", "cd"}
                                  << QList<qreal>{0, 60};
        *row("leading line feed") << font << "\nab" << QStringList{"ab"} << QList<qreal>{30};
        *row("empty") << font << "" << QStringList() << QList<qreal>();
        *row("line feeds only") << font << "\n\n" << QStringList() << QList<qreal>();
    }
    QTest::newRow("italic O, control points outside the curves")
        << italicSerif72() << "O" << QStringList{"O"} << QList<qreal>{0};
}

void tst_CVectorText::layout()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QList<qreal>, drops);

    const QPointF baseline(20.5, 100);
    const CVectorText object(font, baseline, text, 3, Blue);

    QPainterPath expected;
    for (int i = 0; i < lines.size(); ++i)
        expected.addText(baseline + QPointF(0, drops.at(i)), font, lines.at(i));
    QCOMPARE(object.glyphPath.isEmpty(), lines.isEmpty());
    QVERIFY(samePath(object.glyphPath, expected));

    // The frame is one rectangle around the control points, 5 wider each side;
    // with no outlines it is the square around the canvas origin.
    const QRectF r = object.glyphPath.controlPointRect();
    const QRectF frame = lines.isEmpty() ? QRectF(-5, -5, 10, 10) : r.adjusted(-5, -5, 5, 5);
    QPainterPath expectedFrame;
    expectedFrame.addRect(frame);
    QVERIFY(samePath(object.framePath, expectedFrame));
}

void tst_CVectorText::setTextAndFontRebuild_data()
{
    QTest::addColumn<bool>("dragFirst");
    QTest::addColumn<bool>("changeText");
    QTest::addColumn<bool>("changeFont");

    QTest::newRow("text") << false << true << false;
    QTest::newRow("font") << false << false << true;
    QTest::newRow("text then font") << false << true << true;
    QTest::newRow("font after a drag") << true << false << true;
    QTest::newRow("text after a drag") << true << true << false;
}

void tst_CVectorText::setTextAndFontRebuild()
{
    QFETCH(bool, dragFirst);
    QFETCH(bool, changeText);
    QFETCH(bool, changeFont);

    CVectorText object(sans12(), QPointF(30, 60), QStringLiteral("old"), 3, Blue);
    object.state = osIdle;
    if (dragFirst) {
        const QPointF inside = object.glyphPath.controlPointRect().center();
        QVERIFY(press(object, inside));
        mouse(object, QEvent::MouseMove, inside + QPointF(12, -7));
        mouse(object, QEvent::MouseButtonRelease, inside + QPointF(12, -7));
    }
    const int stateBefore = object.state;
    const QPointF baseline = object.baseline;
    const QString text = changeText ? QStringLiteral("new\ntext") : QStringLiteral("old");
    const QFont font = changeFont ? serif72() : sans12();
    if (changeText)
        object.SetText(text);
    if (changeFont)
        object.SetFont(font);

    const CVectorText fresh(font, baseline, text, 3, Blue);
    QCOMPARE(object.GetText(), text);
    QCOMPARE(object.GetFont(), font);
    QVERIFY(samePath(object.glyphPath, fresh.glyphPath));
    QVERIFY(samePath(object.framePath, fresh.framePath));
    QCOMPARE(object.state, stateBefore);
}

void tst_CVectorText::hitTest_data()
{
    QTest::addColumn<QString>("text");
    // Press point: a point of the glyphs' control-point rectangle given as
    // fractions of its size, then shifted.
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<QPointF>("shift");
    QTest::addColumn<bool>("taken");

    QTest::newRow("centre") << "Hello" << QPointF(0.5, 0.5) << QPointF() << true;
    QTest::newRow("4 left") << "Hello" << QPointF(0, 0.5) << QPointF(-4, 0) << true;
    QTest::newRow("6 left") << "Hello" << QPointF(0, 0.5) << QPointF(-6, 0) << false;
    QTest::newRow("4 right") << "Hello" << QPointF(1, 0.5) << QPointF(4, 0) << true;
    QTest::newRow("6 right") << "Hello" << QPointF(1, 0.5) << QPointF(6, 0) << false;
    QTest::newRow("4 above") << "Hello" << QPointF(0.5, 0) << QPointF(0, -4) << true;
    QTest::newRow("6 below") << "Hello" << QPointF(0.5, 1) << QPointF(0, 6) << false;
    QTest::newRow("between letters") << "l      l" << QPointF(0.5, 0.5) << QPointF() << true;
    QTest::newRow("gap of an empty line") << "ab\n\n\ncd" << QPointF(0.5, 0.5) << QPointF() << true;
    QTest::newRow("empty, near origin") << "" << QPointF() << QPointF(4, -4) << true;
    QTest::newRow("empty, 6 right of origin") << "" << QPointF() << QPointF(6, 0) << false;
    QTest::newRow("far away") << "Hello" << QPointF(0.5, 0.5) << QPointF(300, 300) << false;
}

void tst_CVectorText::hitTest()
{
    QFETCH(QString, text);
    QFETCH(QPointF, fraction);
    QFETCH(QPointF, shift);
    QFETCH(bool, taken);

    CVectorText object(sans12(), QPointF(40, 80), text, 3, Blue);
    object.state = osIdle;
    const QRectF r = object.glyphPath.controlPointRect();
    const QPointF pos =
        r.topLeft() + QPointF(fraction.x() * r.width(), fraction.y() * r.height()) + shift;

    QSignalSpy selected(&object, &CVectorObject::Selected);
    QCOMPARE(press(object, pos), taken);
    QCOMPARE(object.state, int(taken ? osMoving : osIdle));
    QCOMPARE(object.lastPos, pos);
    QCOMPARE(selected.count(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(selected.first().first().toBool(), true);
}

void tst_CVectorText::dragMovesPaths()
{
    CVectorText object(sans12(), QPointF(40, 80), QStringLiteral("drag\nme"), 3, Blue);
    object.state = osIdle;
    const QPainterPath glyphs = object.glyphPath;
    const QPainterPath frame = object.framePath;
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);

    const QPointF start = glyphs.controlPointRect().center();
    QVERIFY(press(object, start));
    mouse(object, QEvent::MouseMove, start + QPointF(3, 4));
    mouse(object, QEvent::MouseMove, start + QPointF(10.5, -2));
    mouse(object, QEvent::MouseButtonRelease, start + QPointF(10.5, -2));

    const QPointF d(10.5, -2);
    QCOMPARE(object.baseline, QPointF(40, 80) + d);
    QVERIFY(samePath(object.glyphPath, glyphs.translated(d)));
    QVERIFY(samePath(object.framePath, frame.translated(d)));
    // The release leaves it grabbed and reports nothing further.
    QCOMPARE(object.state, int(osMoving));
    QCOMPARE(object.lastPos, start + d);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(info.count(), 0);
}

void tst_CVectorText::moveIgnoredUnlessGrabbed_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("idle") << int(osIdle);
    QTest::newRow("resizing, as constructed") << int(osResizing);
}

void tst_CVectorText::moveIgnoredUnlessGrabbed()
{
    QFETCH(int, state);
    CVectorText object(sans12(), QPointF(40, 80), QStringLiteral("still"), 3, Blue);
    object.state = state;
    const QPainterPath glyphs = object.glyphPath;
    QSignalSpy selected(&object, &CVectorObject::Selected);

    mouse(object, QEvent::MouseMove, QPointF(50, 70));
    mouse(object, QEvent::MouseMove, QPointF(90, 10));
    mouse(object, QEvent::MouseButtonRelease, QPointF(90, 10));

    QCOMPARE(object.baseline, QPointF(40, 80));
    QVERIFY(samePath(object.glyphPath, glyphs));
    QCOMPARE(object.lastPos, QPointF(90, 10));
    QCOMPARE(object.state, state);
    QCOMPARE(selected.count(), 0);
}

void tst_CVectorText::doubleClick_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("idle") << int(osIdle) << false;
    QTest::newRow("moving") << int(osMoving) << true;
    QTest::newRow("resizing") << int(osResizing) << false;
}

void tst_CVectorText::doubleClick()
{
    QFETCH(int, state);
    QFETCH(bool, emitted);
    CVectorText object(sans12(), QPointF(40, 80), QStringLiteral("edit"), 3, Blue);
    object.state = state;
    QSignalSpy spy(&object, &CVectorObject::DoubleClick);

    mouse(object, QEvent::MouseButtonDblClick, object.glyphPath.controlPointRect().center());

    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(spy.first().first().value<CVectorObject *>(), &object);
    QCOMPARE(object.state, state);
}

void tst_CVectorText::moveBy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QRectF>("area");

    QTest::newRow("up left") << "crop\nme" << -10 << -20 << QRectF(10, 20, 100, 50);
    QTest::newRow("none, empty area") << "same" << 0 << 0 << QRectF();
    QTest::newRow("down right, empty text") << "" << 15 << 3 << QRectF(0, 0, 5, 5);
}

void tst_CVectorText::moveBy()
{
    QFETCH(QString, text);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QRectF, area);

    CVectorText object(sans12(), QPointF(40.5, 80), text, 3, Blue);
    object.state = osMoving;
    object.MoveBy(dx, dy, area);

    const QPointF moved = QPointF(40.5, 80) + QPointF(dx, dy);
    QCOMPARE(object.baseline, moved);
    const CVectorText fresh(sans12(), moved, text, 3, Blue);
    QVERIFY(samePath(object.glyphPath, fresh.glyphPath));
    QVERIFY(samePath(object.framePath, fresh.framePath));
    QCOMPARE(object.state, int(osMoving));
}

void tst_CVectorText::drawing()
{
    QFont font(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    CVectorText object(font, QPointF(20, 100), QStringLiteral("HI\nI"), 3, Blue);
    object.state = osIdle;

    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    object.Draw(&painter);
    QCOMPARE(painter.brush().style(), Qt::NoBrush);
    QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
    painter.end();
    image = image.convertToFormat(QImage::Format_ARGB32);

    // Filled in the pen colour, with every inked pixel (shadow included)
    // inside the frame.
    const QRect frame = object.framePath.boundingRect().toAlignedRect();
    bool filled = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            QVERIFY2(frame.contains(x, y),
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            filled = filled || pixel == Blue.rgba();
        }
    }
    QVERIFY(filled);

    CVectorText empty(font, QPointF(20, 100), QString(), 3, Blue);
    empty.state = osIdle;
    QImage blank(40, 40, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QCOMPARE(render(empty, QPointF(20, 20), QSize(40, 40)), blank);
}

void tst_CVectorText::penWidthHasNoEffect()
{
    CVectorText thin(serif72(), QPointF(10, 120), QStringLiteral("Wg\nx"), 1, Blue);
    CVectorText thick(serif72(), QPointF(10, 120), QStringLiteral("Wg\nx"), 50, Blue);
    thin.state = thick.state = osMoving;
    QCOMPARE(render(thin), render(thick));
}

void tst_CVectorText::selectionMarks_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("solid");

    for (bool solid : {true, false}) {
        const QString handle = solid ? " (solid handle)" : " (resource handle)";
        QTest::newRow(qPrintable("empty" + handle)) << sans12() << "" << solid;
        QTest::newRow(qPrintable("one line" + handle)) << sans12() << "Hello" << solid;
        QTest::newRow(qPrintable("two lines" + handle)) << sans12() << "Wg\nlong line" << solid;
        QTest::newRow(qPrintable("italic O" + handle)) << italicSerif72() << "O" << solid;
    }
}

void tst_CVectorText::selectionMarks()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(bool, solid);

    CVectorText object(font, QPointF(20.3, 100.6), text, 3, Blue);
    if (solid)
        object.handlePixmap = solidHandle();
    const QPointF offset(10, 10);
    object.state = osIdle;
    const QImage idle = render(object, offset);
    object.state = osMoving;
    const QImage selected = render(object, offset);

    // The marks sit at the corners of the glyphs' control points, not of the
    // frame, and are drawn without antialiasing.
    const QRectF r = object.glyphPath.controlPointRect();
    const QPixmap mark = object.handlePixmap.scaledToWidth(5, Qt::FastTransformation);
    QImage expected = idle;
    QPainter painter(&expected);
    painter.translate(offset);
    for (const QPointF corner :
         {QPointF(r.x() - 5, r.y() - 5), QPointF(r.x() - 5, r.y() + r.height() + 1),
          QPointF(r.x() + r.width() + 1, r.y() - 5),
          QPointF(r.x() + r.width() + 1, r.y() + r.height() + 1)})
        painter.drawPixmap(corner, mark);
    painter.end();
    QCOMPARE(selected, expected);

    if (solid && text.isEmpty()) {
        // Around the origin: (-5,-5), (-5,1), (1,-5), (1,1), shifted by the offset.
        const QRect marks[] = {{5, 5, 5, 5}, {5, 11, 5, 5}, {11, 5, 5, 5}, {11, 11, 5, 5}};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                bool inMark = false;
                for (const QRect &m : marks)
                    inMark = inMark || m.contains(x, y);
                QCOMPARE(selected.pixel(x, y), inMark ? Blue.rgba() : qRgba(0, 0, 0, 0));
            }
    }
}

QTEST_MAIN(tst_CVectorText)
#include "tst_cvectortext.moc"
