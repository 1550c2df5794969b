#include "framefixture.h"
#include "objects/cvectorsizableblur.h"

#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace FrameFixture;

// One mouse step of a sequence: press, move or release at a point, or the
// canvas deselecting the object ('d').
struct Step
{
    char kind;
    QPointF pos;
};
using Steps = QList<Step>;
Q_DECLARE_METATYPE(Steps)

class tst_CVectorSizableBlur : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void releases_data();
    void releases();
    void flatPicture_data();
    void flatPicture();
    void stripesSmoothed();
    void cutAtRoundedRect_data();
    void cutAtRoundedRect();
    void emptyArea();
    void drawing();
    void textUnderItIsUnreadable_data();
    void textUnderItIsUnreadable();

private:
    static QPixmap patchOf(const QImage &composite, const QRectF &area);
    QString recognized(const QImage &image, const QString &mode);
    QTemporaryDir ocrDir;
};

void tst_CVectorSizableBlur::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

QPixmap tst_CVectorSizableBlur::patchOf(const QImage &composite, const QRectF &area)
{
    CVectorSizableBlur blur(area.topLeft(), 1, Qt::gray);
    blur.rect = area;
    QPixmap picture = QPixmap::fromImage(composite);
    // The canvas keeps its painter open on the composite meanwhile.
    QPainter composing(&picture);
    blur.PrepareBackground(&picture);
    composing.end();
    // The composite itself is only read.
    if (picture.toImage().convertToFormat(QImage::Format_ARGB32) !=
        composite.convertToFormat(QImage::Format_ARGB32))
        return QPixmap();
    return blur.patch;
}

void tst_CVectorSizableBlur::releases_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QList<bool>>("selected");
    QTest::addColumn<QList<QRectF>>("blured");

    // Created at (20, 20) and dragged out to (60, 50) first.
    QTest::newRow("drag-out") << Steps{} << QList<bool>{false} << QList<QRectF>{};
    QTest::newRow("click on the body")
        << Steps{{'p', {40, 30}}, {'r', {40, 30}}} << QList<bool>{false, true}
        << QList<QRectF>{{20, 20, 40, 30}};
    QTest::newRow("move the body")
        << Steps{{'p', {40, 30}}, {'m', {45, 40}}, {'m', {50.5, 45}}, {'r', {50.5, 45}}}
        << QList<bool>{false, true} << QList<QRectF>{{30.5, 35, 40, 30}};
    QTest::newRow("resize by a handle")
        << Steps{{'p', {40, 30}},
                 {'r', {40, 30}},
                 {'p', {61, 51}},
                 {'m', {80, 70}},
                 {'r', {80, 70}}}
        << QList<bool>{false, true, true} << QList<QRectF>{{20, 20, 40, 30}, {20, 20, 60, 50}};
    QTest::newRow("release after the canvas deselected it")
        << Steps{{'p', {40, 30}}, {'r', {40, 30}}, {'d', {}}, {'r', {40, 30}}}
        << QList<bool>{false, true} << QList<QRectF>{{20, 20, 40, 30}};
    QTest::newRow("press beside it") << Steps{{'p', {70, 30}}, {'d', {}}, {'r', {70, 30}}}
                                     << QList<bool>{false} << QList<QRectF>{};
}

void tst_CVectorSizableBlur::releases()
{
    QFETCH(Steps, steps);
    QFETCH(QList<bool>, selected);
    QFETCH(QList<QRectF>, blured);

    CVectorSizableBlur blur(QPointF(20, 20), 1, Qt::gray);
    QSignalSpy selectedSpy(&blur, &CVectorObject::Selected);
    QSignalSpy bluredSpy(&blur, &CVectorObject::Blured);
    QSignalSpy info(&blur, &CVectorObject::signal_ObjectInfo);
    // The canvas hands the creating press to no object.
    move(&blur, QPointF(60, 50));
    release(&blur, QPointF(60, 50));
    QCOMPARE(blur.state, int(osIdle));
    QCOMPARE(info.last().at(2).value<DrawTools>(), dtBlur);

    for (const Step &s : steps) {
        switch (s.kind) {
        case 'p':
            press(&blur, s.pos);
            break;
        case 'm':
            move(&blur, s.pos);
            break;
        case 'r':
            release(&blur, s.pos);
            break;
        default:
            blur.state = osIdle;
            break;
        }
    }
    QList<bool> selectedValues;
    for (const QList<QVariant> &args : selectedSpy)
        selectedValues << args.at(0).toBool();
    QCOMPARE(selectedValues, selected);
    QList<QRectF> bluredRects;
    for (const QList<QVariant> &args : bluredSpy)
        bluredRects << args.at(0).toRectF();
    QCOMPARE(bluredRects, blured);
}

static int maxDifference(const QImage &image, const QRect &area, QRgb reference)
{
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(reference)),
                              std::abs(qGreen(p) - qGreen(reference)),
                              std::abs(qBlue(p) - qBlue(reference)),
                              std::abs(qAlpha(p) - qAlpha(reference))});
        }
    return worst;
}

void tst_CVectorSizableBlur::flatPicture_data()
{
    QTest::addColumn<QRectF>("area");

    QTest::newRow("wide") << QRectF(40, 30, 100, 80);
    QTest::newRow("fractional") << QRectF(10.5, 20.4, 60.4, 70.6);
}

void tst_CVectorSizableBlur::flatPicture()
{
    QFETCH(QRectF, area);

    // White hatching on white: the blurred patch is white away from its
    // border line, and opaque.
    const QPixmap patch = patchOf(canvas(200, 150), area);
    QVERIFY(!patch.isNull());
    const QImage image = patch.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect inner = image.rect().adjusted(20, 20, -20, -20);
    QVERIFY2(maxDifference(image, inner, qRgb(255, 255, 255)) <= 1,
             qPrintable(QString::number(maxDifference(image, inner, qRgb(255, 255, 255)))));
    QCOMPARE(image.pixelColor(image.rect().center()).alpha(), 255);
    // The border line shows at the edge, washed out by the blurred copy laid
    // over it five times: its corner comes out near 173 (four passes leave
    // it at 163, six at 180).
    QVERIFY(qGray(image.pixel(0, image.height() / 2)) < 250);
    const int corner = qGray(image.pixel(0, 0));
    QVERIFY2(corner > 168 && corner < 177, qPrintable(QString::number(corner)));
}

void tst_CVectorSizableBlur::stripesSmoothed()
{
    QImage stripes = canvas(200, 150);
    for (int x = 0; x < 200; x += 4)
        for (int y = 0; y < 150; ++y) {
            stripes.setPixel(x, y, qRgb(0, 0, 0));
            stripes.setPixel(x + 1, y, qRgb(0, 0, 0));
        }
    const QImage image =
        patchOf(stripes, QRectF(40, 30, 100, 80)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(100, 80));
    int lightest = 0, darkest = 255;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 80; ++x) {
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    // Hard 0/255 stripes come out as a near-even mid tone.
    QVERIFY2(lightest - darkest < 40,
             qPrintable(QStringLiteral("%1..%2").arg(darkest).arg(lightest)));
    QVERIFY(darkest > 60 && lightest < 230);
}

void tst_CVectorSizableBlur::cutAtRoundedRect_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRect>("cut");

    QTest::newRow("whole") << QRectF(100, 50, 40, 30) << QRect(100, 50, 40, 30);
    QTest::newRow("rounded up") << QRectF(99.6, 50.5, 40.5, 29.5) << QRect(100, 51, 41, 30);
    QTest::newRow("rounded down") << QRectF(100.4, 49.6, 39.4, 30.2) << QRect(100, 50, 39, 30);
    QTest::newRow("at the origin") << QRectF(0.3, 0.2, 20.2, 10.4) << QRect(0, 0, 20, 10);
}

void tst_CVectorSizableBlur::cutAtRoundedRect()
{
    QFETCH(QRectF, area);
    QFETCH(QRect, cut);

    // Red everywhere but the cut: any red in the patch means a wrong cut.
    QImage framed = canvas(200, 150, Qt::red);
    QPainter painter(&framed);
    painter.fillRect(cut, Qt::green);
    painter.end();
    const QImage reference = patchOf(canvas(cut.width(), cut.height(), Qt::green),
                                     QRectF(0, 0, cut.width(), cut.height()))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);

    const QImage patch = patchOf(framed, area).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(patch.size(), cut.size());
    QCOMPARE(patch, reference);
}

void tst_CVectorSizableBlur::emptyArea()
{
    CVectorSizableBlur blur(QPointF(50, 50), 1, Qt::gray);
    ensureHandlePicture(&blur);
    move(&blur, QPointF(50.4, 80));
    release(&blur, QPointF(50.4, 80));
    QPixmap composite = QPixmap::fromImage(canvas(200, 150, Qt::blue));
    blur.PrepareBackground(&composite);
    // Not the whole composite, which is what an empty cut would copy.
    QVERIFY(blur.patch.isNull());

    const QImage blank = canvas(200, 150);
    QCOMPARE(drawn(&blur, blank), blank);
    // Selected, only the outline and the handles show.
    blur.state = osMoving;
    const QImage outlined = drawnWithoutHandles(&blur, blank);
    const QImage selected = drawn(&blur, blank);
    QVERIFY(qGray(outlined.pixel(50, 65)) < 255);
    QCOMPARE(qRed(outlined.pixel(50, 65)), qGreen(outlined.pixel(50, 65)));
    QCOMPARE(outlined.pixel(52, 65), qRgb(255, 255, 255));
    QVERIFY(selected.copy(QRect(40, 44, 20, 40)) != outlined.copy(QRect(40, 44, 20, 40)));
}

void tst_CVectorSizableBlur::drawing()
{
    CVectorSizableBlur blur(QPointF(20, 10), 1, Qt::gray);
    ensureHandlePicture(&blur);
    move(&blur, QPointF(60, 40));
    release(&blur, QPointF(60, 40));
    QImage magenta(40, 30, QImage::Format_ARGB32);
    magenta.fill(Qt::magenta);
    blur.patch = QPixmap::fromImage(magenta);

    const QImage blank = canvas(100, 70);
    const QRgb white = qRgb(255, 255, 255), patch = QColor(Qt::magenta).rgb();
    const QImage idle = drawn(&blur, blank);
    QCOMPARE(maxDifference(idle, QRect(20, 10, 40, 30), patch), 0);
    QCOMPARE(idle.pixel(19, 25), white);
    QCOMPARE(idle.pixel(60, 25), white);
    QCOMPARE(idle.pixel(40, 9), white);

    // Selected: the gray outline half under the patch, the handles on top.
    blur.state = osMoving;
    const QImage outlined = drawnWithoutHandles(&blur, blank);
    const QImage selected = drawn(&blur, blank);
    QCOMPARE(outlined.pixel(30, 25), patch);
    QVERIFY(outlined.pixel(19, 25) != white);
    QCOMPARE(qRed(outlined.pixel(19, 25)), qGreen(outlined.pixel(19, 25)));
    QVERIFY(outlined.pixel(40, 9) != white);
    for (const QPoint &at : {QPoint(16, 6), QPoint(16, 32), QPoint(53, 6), QPoint(53, 32)})
        QCOMPARE(selected.copy(QRect(at, QSize(12, 12))),
                 handleOver(outlined, at, blur.handlePixmap));

    // A fractional frame draws the whole patch into its rounded rectangle.
    blur.state = osIdle;
    blur.rect = QRectF(20.4, 10.6, 40.4, 29.4);
    const QImage fractional = drawn(&blur, blank);
    QCOMPARE(maxDifference(fractional, QRect(20, 11, 40, 29), patch), 0);
    QCOMPARE(fractional.pixel(40, 10), white);
    QCOMPARE(fractional.pixel(40, 40), white);
    QCOMPARE(fractional.pixel(60, 20), white);
}

// What the OCR engine reads in an image in one page segmentation mode, told
// to look for digits alone: whatever it takes for a digit shows as one.
QString tst_CVectorSizableBlur::recognized(const QImage &image, const QString &mode)
{
    static int count = 0;
    const QString file = ocrDir.filePath(QStringLiteral("line%1.png").arg(++count));
    if (!image.save(file))
        return QStringLiteral("(not saved)");
    QProcess ocr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // One thread: the tests share the machine.
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    ocr.setProcessEnvironment(env);
    ocr.start(QStringLiteral("tesseract"),
              {file, QStringLiteral("stdout"), QStringLiteral("--psm"), mode, QStringLiteral("-c"),
               QStringLiteral("tessedit_char_whitelist=0123456789")});
    if (!ocr.waitForFinished(120000) || ocr.exitCode() != 0)
        return QStringLiteral("(tesseract failed: %1)")
            .arg(QString::fromLocal8Bit(ocr.readAllStandardError()));
    return QString::fromUtf8(ocr.readAllStandardOutput()).simplified();
}

// The grey levels of the picture spread so that the darkest and the lightest
// fiftieth of `inner` (the rim left out, where the area's outline lies) span
// the whole range, as one would try to bring out faint shapes; scaled up
// `scale` times, as the engine reads small text best.
static QImage stretched(const QImage &image, const QRect &inner, int scale)
{
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QList<int> levels;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            levels << gray.constScanLine(y)[x];
    std::sort(levels.begin(), levels.end());
    const int low = levels.at(levels.size() / 50),
              high = levels.at(levels.size() - 1 - levels.size() / 50);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *line = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            line[x] =
                uchar(high > low ? qBound(0, (line[x] - low) * 255 / (high - low), 255) : 128);
    }
    return gray.scaled(gray.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The number read, or a run of three of its digits or more, betrays it; a
// digit or two the engine sees in the blocks does not.
static bool betrays(const QString &read, const QString &digits)
{
    const QString found = QString(read).remove(QLatin1Char(' '));
    for (int i = 0; i + 3 <= digits.size(); ++i)
        if (found.contains(QStringView(digits).mid(i, 3)))
            return true;
    return false;
}

void tst_CVectorSizableBlur::textUnderItIsUnreadable_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("paper");
    QTest::addColumn<QColor>("ink");

    for (int size : {12, 16, 24, 32, 48, 64, 96, 128, 160, 200}) {
        QTest::addRow("%d px, dark on light", size)
            << size << QColor(Qt::white) << QColor(Qt::black);
        QTest::addRow("%d px, light on dark", size)
            << size << QColor(30, 30, 30) << QColor(Qt::white);
    }
}

// A card number that the OCR engine reads plainly, in every mode used, is
// drawn and covered by a blur area fitted closely around it, so that the
// digits fill it: the strongest test of how much one area hides. In every
// mode (a block of text, one line, scattered text), on the picture as shown
// and with the blurred area's contrast stretched (and small text enlarged),
// the engine then reads no three digits of it in a row.
void tst_CVectorSizableBlur::textUnderItIsUnreadable()
{
    QFETCH(int, pixelSize);
    QFETCH(QColor, paper);
    QFETCH(QColor, ink);
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
        QFAIL("missing tool: tesseract (Debian tesseract-ocr)");
    QVERIFY(ocrDir.isValid());

    const QString line = QStringLiteral("4929 1873 5602 3647");
    const QString digits = QString(line).remove(QLatin1Char(' '));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const QPoint origin(pixelSize, pixelSize + metrics.ascent());
    QImage image(metrics.horizontalAdvance(line) + 2 * pixelSize, metrics.height() + 2 * pixelSize,
                 QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(origin, line);
    painter.end();

    const QString modes[] = {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("11")};
    for (const QString &mode : modes) {
        const QString before = recognized(image, mode);
        QVERIFY2(
            QString(before).remove(QLatin1Char(' ')).contains(digits),
            qPrintable(QStringLiteral("mode %1 read \"%2\" in the plain line").arg(mode, before)));
    }

    const QRect area = metrics.tightBoundingRect(line).translated(origin).adjusted(-2, -2, 2, 2);
    CVectorSizableBlur blur(area.topLeft(), 1, Qt::gray);
    blur.rect = QRectF(area);
    blur.state = osIdle;
    QPixmap composite = QPixmap::fromImage(image);
    blur.PrepareBackground(&composite);
    QVERIFY(!blur.patch.isNull());
    const QImage covered = drawn(&blur, image);
    const QRect inner = area.adjusted(4, 4, -4, -4);
    const QImage enhanced = stretched(covered, inner, pixelSize < 48 ? 3 : 1);
    const struct
    {
        const char *name;
        const QImage &picture;
    } shown[] = {{"", covered}, {", stretched", enhanced}};
    QStringList leaks;
    for (const auto &[name, picture] : shown)
        for (const QString &mode : modes) {
            const QString after = recognized(picture, mode);
            if (betrays(after, digits))
                leaks << QStringLiteral("mode %1%2 read \"%3\"")
                             .arg(mode, QLatin1String(name), after);
        }
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_CVectorSizableBlur)
#include "tst_cvectorsizableblur.moc"
