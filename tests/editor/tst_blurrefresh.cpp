// The blur refresh of the canvas against the plain one (the whole picture
// drawn where the canvas shows it, every object drawn on it, each patch
// pixelated and blurred by a graphics scene five times): both run on twin
// canvases, and every patch and the painted canvas must come out identical.

#include "canvasfixture.h"
#include "cscreen.h"
#include "objects/cvectorpen.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizableimage.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "straightforwardblurs.h"
#include "testsettings.h"

#include <functional>
#include <memory>
#include <QClipboard>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using canvas::framed;

namespace {

constexpr QImage::Format Compared = QImage::Format_ARGB32_Premultiplied;

QImage pixels(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(Compared);
}

// Text, gradients, hard stripes and noise: every kind of edge the hatching
// and the blur meet on a desktop. Translucent pictures get an alpha that
// varies from pixel to pixel.
QPixmap picture(int w, int h, bool translucent, quint32 seed = 7)
{
    QImage image(w, h, QImage::Format_ARGB32);
    {
        QPainter p(&image);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor(20, 40, 90));
        g.setColorAt(1, QColor(200, 120, 40));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        for (int y = 20; y < h; y += 40)
            p.drawText(10, y, QStringLiteral("screenshot annotation editor canvas upload"));
    }
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if ((x / 7 + y / 5) % 9 == 0)
                row[x] = (x / 2) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            else if (x > w / 2 && y > h / 2)
                row[x] = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
            if (translucent)
                row[x] = (row[x] & 0xffffff) | (random.bounded(256) << 24);
        }
    }
    return QPixmap::fromImage(image);
}

CVectorSizableBlur *blur(const QRectF &rect, int state = osIdle)
{
    return framed(new CVectorSizableBlur(rect.topLeft(), 1, Qt::gray), rect, state);
}

// Fills a canvas with its picture and objects; called once for each twin.
using Scene = std::function<void(CScreen &)>;

void setPicture(CScreen &screen, const QPixmap &p)
{
    screen.picture = p;
    screen.setMinimumSize(p.size() + QSize(2, 2));
    screen.resize(p.size() + QSize(2, 2));
}

// Objects of every kind, some below and some above the blurs, a selected
// one below them showing its handles, a watermark first.
void everyKind(CScreen &screen, const QString &imageFile)
{
    setPicture(screen, picture(320, 240, false));
    screen.objects << new CVectorWatermark(0, 0, 0, QStringLiteral("quorvane"), QString(), 0);
    screen.objects << framed(new CVectorSizableRectangle(QPointF(), 5, Qt::red),
                             QRectF(20, 30, 120, 80), osMoving);
    screen.objects << framed(new CVectorSizableEllipse(QPointF(), 3, Qt::green),
                             QRectF(100.5, 60.25, 90, 70));
    auto *pen = new CVectorPen(4, Qt::blue);
    for (int i = 0; i < 200; ++i)
        pen->points << QPointF(10 + i * 1.3, 150 + 40 * std::sin(i * 0.07));
    pen->state = osIdle;
    screen.objects << pen;
    auto *arrow = new CVectorSimpleSizableArrow(QPointF(40, 200), 3, Qt::magenta, daBug, 1);
    arrow->endPoint = QPointF(170.3, 120.7);
    arrow->state = osIdle;
    screen.objects << arrow;
    auto *text = new CVectorText(QFont(QStringLiteral("DejaVu Sans"), 18), QPointF(60, 100),
                                 QStringLiteral("Hidden text"), 2, Qt::yellow);
    text->state = osIdle;
    screen.objects << text;
    screen.objects << framed(new CVectorSizableImage(QPointF(), imageFile),
                             QRectF(200, 10, 70.4, 55.6));
    screen.objects << blur(QRectF(30, 40, 150, 120));
    screen.objects << blur(QRectF(150.4, 20.6, 100.3, 150.5), osMoving);
    auto *above = new CVectorSimpleSizableArrow(QPointF(10, 10), 4, Qt::cyan, daNone, 1);
    above->endPoint = QPointF(300, 230);
    above->state = osIdle;
    screen.objects << above;
    screen.objects << blur(QRectF(0, 0, 320, 240));
}

void randomAreas(CScreen &screen, quint32 seed, QSize size, int count)
{
    setPicture(screen, picture(size.width(), size.height(), seed % 2, seed));
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        const QRectF r(random.bounded(size.width() + 40.0) - 40,
                       random.bounded(size.height() + 40.0) - 40,
                       random.bounded(size.width() / 2.0), random.bounded(size.height() / 2.0));
        if (i % 3 == 1) {
            auto *rect = framed(new CVectorSizableRectangle(QPointF(), 1 + i % 6, Qt::red), r);
            screen.objects << rect;
        } else {
            screen.objects << blur(r);
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class tst_BlurRefresh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void patch_data();
    void patch();
    void refresh_data();
    void refresh();
    void partialRefresh_data();
    void partialRefresh();
    void patchShowsWhatItCovers_data();
    void patchShowsWhatItCovers();
    void newPictureRefreshesPatches_data();
    void newPictureRefreshesPatches();
    void selectionLeavesNoMarks_data();
    void selectionLeavesNoMarks();

private:
    void scenes();
    static void comparePatches(CScreen &expected, CScreen &actual);
    QTemporaryDir dir;
    QString imageFile;
};

void tst_BlurRefresh::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    TestSettings::clear();
    QVERIFY(dir.isValid());
    imageFile = dir.filePath(QStringLiteral("stamp.png"));
    QVERIFY(picture(40, 30, true, 3).save(imageFile));
}

void tst_BlurRefresh::patch_data()
{
    QTest::addColumn<QPixmap>("composite");
    QTest::addColumn<QRectF>("area");

    const QPixmap opaque = picture(500, 400, false), translucent = picture(500, 400, true);
    const QPixmap white = [] {
        QPixmap p(200, 150);
        p.fill(Qt::white);
        return p;
    }();
    const struct
    {
        const char *name;
        QRectF area;
    } areas[] = {
        {"400 x 300", {50, 40, 400, 300}},
        {"1 x 1", {10, 10, 1, 1}},
        {"2 x 2", {5, 5, 2, 2}},
        {"3 x 5", {3, 4, 3, 5}},
        {"odd sizes", {100, 50, 17, 9}},
        {"tall", {7, 9, 30, 380}},
        {"one row", {20, 30, 250, 1}},
        {"fractional", {10.5, 20.4, 60.4, 70.6}},
        {"whole picture", {0, 0, 500, 400}},
        {"over the bottom right edge", {450, 350, 100, 100}},
        {"over the top left edge", {-30, -20, 100, 80}},
    };
    for (const auto &a : areas) {
        QTest::addRow("opaque, %s", a.name) << opaque << a.area;
        QTest::addRow("translucent, %s", a.name) << translucent << a.area;
    }
    QTest::newRow("flat white") << white << QRectF(40, 30, 100, 80);
}

void tst_BlurRefresh::patch()
{
    QFETCH(QPixmap, composite);
    QFETCH(QRectF, area);

    std::unique_ptr<CVectorSizableBlur> expected(blur(area)), actual(blur(area));
    QPixmap a = composite, b = composite;
    straightforward::prepareBackground(expected.get(), &a);
    actual->PrepareBackground(&b);
    QCOMPARE(actual->patch.size(), expected->patch.size());
    QCOMPARE(actual->patch.toImage().format(), expected->patch.toImage().format());
    QCOMPARE(pixels(actual->patch), pixels(expected->patch));
    QCOMPARE(pixels(b), pixels(composite));
}

void tst_BlurRefresh::scenes()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<Scene>("scene");

    QTest::newRow("document, blurs on the frame lines") << false << Scene([](CScreen &s) {
        setPicture(s, picture(300, 200, false));
        s.objects << blur(QRectF(0, 0, 80, 60)) << blur(QRectF(100, 0.4, 60, 40))
                  << blur(QRectF(0.6, 120, 50, 80)) << blur(QRectF(250, 150, 50, 50));
    });
    QTest::newRow("single editor, blurs on the frame lines") << true << Scene([](CScreen &s) {
        setPicture(s, picture(300, 200, false));
        s.objects << blur(QRectF(0, 0, 80, 60)) << blur(QRectF(260, 170, 40, 30));
    });
    QTest::newRow("translucent picture") << false << Scene([](CScreen &s) {
        setPicture(s, picture(300, 200, true));
        s.objects << blur(QRectF(0, 0, 120, 90)) << blur(QRectF(150.5, 80.5, 120, 90));
    });
    QTest::newRow("overlapping blurs") << false << Scene([](CScreen &s) {
        setPicture(s, picture(300, 200, false));
        s.objects << blur(QRectF(20, 20, 150, 100)) << blur(QRectF(100, 60, 150, 100))
                  << blur(QRectF(60, 40, 60, 140)) << blur(QRectF(100, 60, 150, 100));
    });
    const QString file = imageFile;
    QTest::newRow("objects of every kind below and above")
        << false << Scene([file](CScreen &s) { everyKind(s, file); });
    QTest::newRow("single editor, objects of every kind")
        << true << Scene([file](CScreen &s) { everyKind(s, file); });
    QTest::newRow("after a crop, the canvas larger than the picture")
        << false << Scene([](CScreen &s) {
               setPicture(s, picture(300, 200, false));
               s.objects << blur(QRectF(0, 0, 60, 40)) << blur(QRectF(150, 90, 100, 80))
                         << blur(QRectF(200, 150, 40, 30));
               s.slot_CVectorObject_Cropped(QRectF(100, 60, 250, 200));
           });
    QTest::newRow("after a crop, the canvas the picture's size") << false << Scene([](CScreen &s) {
        setPicture(s, picture(300, 200, true));
        s.objects << blur(QRectF(0, 0, 60, 40)) << blur(QRectF(100, 50, 100, 80));
        s.slot_CVectorObject_Cropped(QRectF(50, 30, 150, 100));
    });
    QTest::newRow("empty areas") << false << Scene([](CScreen &s) {
        setPicture(s, picture(200, 150, false));
        s.objects << blur(QRectF(20, 20, 0, 50)) << blur(QRectF(30, 30, 50, 0.4))
                  << blur(QRectF(40, 40, 60, 50));
    });
    QTest::newRow("no blur") << false << Scene([](CScreen &s) {
        setPicture(s, picture(200, 150, false));
        s.objects << framed(new CVectorSizableRectangle(QPointF(), 3, Qt::red),
                            QRectF(20, 20, 50, 50));
    });
    for (quint32 seed : {1u, 2u, 3u, 4u})
        QTest::addRow("random areas, seed %u", seed)
            << bool(seed == 3)
            << Scene([seed](CScreen &s) { randomAreas(s, seed, QSize(400, 300), 12); });
    QTest::newRow("20 areas of 400 x 300 on 4K") << false << Scene([](CScreen &s) {
        setPicture(s, picture(3840, 2160, false));
        for (int i = 0; i < 20; ++i)
            s.objects << blur(QRectF(60 + (i % 5) * 740, 80 + (i / 5) * 500, 400, 300));
    });
}

void tst_BlurRefresh::comparePatches(CScreen &expected, CScreen &actual)
{
    QCOMPARE(actual.objects.size(), expected.objects.size());
    for (qsizetype i = 0; i < expected.objects.size(); ++i) {
        auto *e = dynamic_cast<CVectorSizableBlur *>(expected.objects.at(i));
        auto *a = dynamic_cast<CVectorSizableBlur *>(actual.objects.at(i));
        if (!e)
            continue;
        QVERIFY(a);
        QCOMPARE(a->patch.isNull(), e->patch.isNull());
        QCOMPARE(a->patch.size(), e->patch.size());
        if (pixels(a->patch) != pixels(e->patch))
            QFAIL(qPrintable(QStringLiteral("patch of object %1 differs").arg(i)));
    }
}

void tst_BlurRefresh::refresh_data()
{
    scenes();
}

// A mouse release refreshes every patch (the selected blurs report first and
// get their patch on their own), exactly as the plain refresh would.
void tst_BlurRefresh::refresh()
{
    QFETCH(bool, single);
    QFETCH(Scene, scene);

    CScreen expected(nullptr, single), actual(nullptr, single);
    scene(expected);
    scene(actual);
    for (CVectorObject *object : std::as_const(actual.objects))
        connect(object, &CVectorObject::Blured, &actual, &CScreen::slot_CVectorObject_Blured);
    for (CVectorObject *object : std::as_const(expected.objects))
        connect(object, &CVectorObject::Blured, &expected,
                [&expected, object] { straightforward::blurRefresh(&expected, object); });

    const QPointF at(5, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, at, expected.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    for (CVectorObject *object : std::as_const(expected.objects))
        object->MouseRelease(&release);
    straightforward::updateBlurs(&expected);
    QMouseEvent sent(QEvent::MouseButtonRelease, at, actual.mapToGlobal(at), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&actual, &sent);

    comparePatches(expected, actual);
    QCOMPARE(pixels(actual.grab()), pixels(expected.grab()));

    // Nothing is kept between refreshes: with the picture changed below them,
    // the patches follow it.
    expected.picture = picture(expected.picture.width(), expected.picture.height(), true, 11);
    actual.picture = expected.picture;
    straightforward::updateBlurs(&expected);
    actual.UpdateBlurs();
    comparePatches(expected, actual);
}

void tst_BlurRefresh::partialRefresh_data()
{
    scenes();
}

// The one blur that reports a move gets the patch of the plain walk up to it
// (no frame lines, nothing above it), whichever of the blurs it is.
void tst_BlurRefresh::partialRefresh()
{
    QFETCH(bool, single);
    QFETCH(Scene, scene);

    CScreen probe(nullptr, single);
    scene(probe);
    QList<qsizetype> blurs;
    for (qsizetype i = 0; i < probe.objects.size(); ++i)
        if (probe.objects.at(i)->type == dtBlur)
            blurs << i;
    if (blurs.isEmpty())
        QSKIP("no blur to report");

    for (qsizetype index : {blurs.first(), blurs.at(blurs.size() / 2), blurs.last()}) {
        CScreen expected(nullptr, single), actual(nullptr, single);
        scene(expected);
        scene(actual);
        CVectorObject *reporter = actual.objects.at(index);
        connect(reporter, &CVectorObject::Blured, &actual, &CScreen::slot_CVectorObject_Blured);
        straightforward::blurRefresh(&expected, expected.objects.at(index));
        emit reporter->Blured(QRectF());
        comparePatches(expected, actual);
    }
}

void tst_BlurRefresh::patchShowsWhatItCovers_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single editor") << true;
    QTest::newRow("document") << false;
}

// A black column and row of one pixel lie under the first column and row of
// a blur as the canvas shows it (the document shows its picture at (1, 1)):
// the patch is the blur of exactly the pixels the canvas shows under the
// area, the line included, and none of the line's black is left.
void tst_BlurRefresh::patchShowsWhatItCovers()
{
    QFETCH(bool, single);
    const QPoint offset = single ? QPoint(0, 0) : QPoint(1, 1);
    QImage lined(200, 150, QImage::Format_RGB32);
    lined.fill(Qt::white);
    QPainter painter(&lined);
    painter.fillRect(QRect(19, 0, 1, 150), Qt::black);
    painter.fillRect(QRect(0, 29, 200, 1), Qt::black);
    painter.end();

    CScreen screen(nullptr, single);
    setPicture(screen, QPixmap::fromImage(lined));
    const QRect area(QPoint(19, 29) + offset, QSize(80, 60));
    const QImage shown = screen.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
    QCOMPARE(shown.pixel(0, 30), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(40, 0), qRgb(0, 0, 0));

    auto *covering = blur(QRectF(area));
    screen.objects << covering;
    screen.UpdateBlurs();
    const QImage patch = pixels(covering->patch);
    QCOMPARE(patch, pixels(QPixmap::fromImage(straightforward::blurred(shown))));
    for (int y = 0; y < patch.height(); ++y)
        for (int x = 0; x < patch.width(); ++x)
            QVERIFY2(qGray(patch.pixel(x, y)) > 40,
                     qPrintable(QStringLiteral("dark at %1,%2").arg(x).arg(y)));

    // The saved file carries the same patch over the line, where the
    // picture lies under the area.
    const QString file = dir.filePath(QStringLiteral("lined.png"));
    QVERIFY(screen.SaveToFile(file));
    QCOMPARE(pixels(QPixmap(file)).copy(area.translated(-offset)), patch);
}

void tst_BlurRefresh::newPictureRefreshesPatches_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("capture") << "capture";
    QTest::newRow("clipboard") << "clipboard";
    QTest::newRow("file") << "file";
    QTest::newRow("blank") << "blank";
}

// The single editor is reused for the next capture with its objects: a
// blur made over the last picture shows the new one from the start, so a
// save straight away puts nothing of the old picture into the new file.
void tst_BlurRefresh::newPictureRefreshesPatches()
{
    QFETCH(QString, source);
    QImage before(300, 200, QImage::Format_RGB32);
    before.fill(qRgb(220, 20, 30));
    // The old red, however the hatching lightens it.
    const auto reddish = [](QRgb p) { return qRed(p) > 150 && qRed(p) > 2 * qGreen(p); };
    const QString beforeFile = dir.filePath(QStringLiteral("before.png"));
    QVERIFY(before.save(beforeFile));
    const QPixmap next = picture(300, 200, false, 5);
    const QString nextFile = dir.filePath(QStringLiteral("next.png"));
    QVERIFY(next.save(nextFile));

    CScreen screen(nullptr, true);
    QVERIFY(screen.LoadFromFile(beforeFile));
    auto *covering = blur(QRectF(40, 30, 120, 80));
    screen.objects << covering;
    screen.UpdateBlurs();
    QVERIFY(reddish(pixels(covering->patch).pixel(60, 40)));

    if (source == QLatin1String("capture"))
        screen.GrabDesktop();
    else if (source == QLatin1String("clipboard")) {
        QGuiApplication::clipboard()->setPixmap(next);
        screen.PasteFromClipboard();
    } else if (source == QLatin1String("file"))
        QVERIFY(screen.LoadFromFile(nextFile));
    else
        screen.NewImage(300, 200);
    QVERIFY(!reddish(pixels(screen.picture).pixel(60, 40)));

    CScreen twin(nullptr, true);
    setPicture(twin, screen.picture);
    std::unique_ptr<CVectorSizableBlur> expected(blur(covering->rect));
    QPixmap composite = straightforward::canvasSource(&twin);
    straightforward::prepareBackground(expected.get(), &composite);

    const QString file = dir.filePath(QStringLiteral("next-saved.png"));
    QVERIFY(screen.SaveToFile(file));
    const QImage saved = pixels(QPixmap(file)).copy(covering->SourceRect());
    QCOMPARE(saved, pixels(expected->patch));
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            QVERIFY(!reddish(saved.pixel(x, y)));
}

void tst_BlurRefresh::selectionLeavesNoMarks_data()
{
    patchShowsWhatItCovers_data();
}

// A rectangle whose corner lies under a blur, selected by a click on its
// side outside the blur: the refresh that click's release makes cuts the
// patch from the drawing as it is saved, without the rectangle's handles.
void tst_BlurRefresh::selectionLeavesNoMarks()
{
    QFETCH(bool, single);
    CScreen screen(nullptr, single);
    setPicture(screen, picture(320, 240, false));
    screen.show();
    screen.ApplyTool(dtRectangle);
    canvas::drag(&screen, QPoint(20, 30), QPoint(140, 110));
    screen.ApplyTool(dtBlur);
    canvas::drag(&screen, QPoint(100, 70), QPoint(220, 170));
    QCOMPARE(screen.objects.size(), 2);
    // Nothing selected.
    canvas::click(&screen, QPoint(300, 220));
    QVERIFY(std::all_of(screen.objects.cbegin(), screen.objects.cend(),
                        [](const CVectorObject *o) { return o->state == osIdle; }));
    const QString unselected = dir.filePath(QStringLiteral("unselected.png"));
    QVERIFY(screen.SaveToFile(unselected));

    canvas::click(&screen, QPoint(20, 60));
    QVERIFY(screen.objects.first()->state != osIdle);
    const QString selected = dir.filePath(QStringLiteral("selected.png"));
    QVERIFY(screen.SaveToFile(selected));
    QCOMPARE(pixels(QPixmap(selected)), pixels(QPixmap(unselected)));
}

QTEST_MAIN(tst_BlurRefresh)
#include "tst_blurrefresh.moc"
