#include "cvectorsizableblur.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QtMath>
#include <vector>

namespace {

// A blur alone leaves large text readable: its kernel is narrow next to the
// strokes of a 48 px glyph. The patch is therefore first cut into square
// blocks, each filled with its average colour, as large as the area allows
// (half its smaller side, so that text of the area's height loses its shapes)
// up to 24 px. Hatched, it is then blurred as a graphics scene renders a
// pixmap item with a QGraphicsBlurEffect of radius 8 and the quality hint onto
// it, which turns the blocks into frosted glass. The scene costs a scene, an
// effect and a pixmap cache round per pass, and the blur itself is a slow
// serial filter; the steps below give the same pixels, bit for bit, from the
// same operations done directly.

constexpr int LargestBlock = 24;

constexpr qreal BlurRadius = 8;
// The effect pads the item by 2.5 radii and a pixel, a transparent border
// that the blur bleeds into.
constexpr int Padding = 21;

// Every 2 x 2 block averaged into one pixel, each channel rounded down twice,
// an odd last row or column dropped; written transposed, ready for the
// filter along the rows.
QImage halfScaledTransposed(const QImage &source)
{
    const int w = source.width() / 2, h = source.height() / 2;
    QImage half(h, w, QImage::Format_ARGB32_Premultiplied);
    const auto average = [](quint32 a, quint32 b) {
        return (((a ^ b) & 0xfefefefeU) >> 1) + (a & b);
    };
    const auto *in = reinterpret_cast<const quint32 *>(source.constBits());
    const qsizetype stride = source.bytesPerLine() / 4;
    auto *out = reinterpret_cast<quint32 *>(half.bits());
    const qsizetype outStride = half.bytesPerLine() / 4;
    for (int y = 0; y < h; ++y) {
        const quint32 *upper = in + 2 * y * stride, *lower = upper + stride;
        for (int x = 0; x < w; ++x)
            out[x * outStride + y] = average(average(upper[2 * x], upper[2 * x + 1]),
                                             average(lower[2 * x], lower[2 * x + 1]));
    }
    return half;
}

QImage transposed(const QImage &source)
{
    QImage result(source.height(), source.width(), source.format());
    const auto *in = reinterpret_cast<const quint32 *>(source.constBits());
    const qsizetype inStride = source.bytesPerLine() / 4;
    auto *out = reinterpret_cast<quint32 *>(result.bits());
    const qsizetype outStride = result.bytesPerLine() / 4;
    // In blocks, so that neither side walks a column of cache lines.
    constexpr int block = 16;
    const int w = source.width(), h = source.height();
    for (int y0 = 0; y0 < h; y0 += block)
        for (int x0 = 0; x0 < w; x0 += block)
            for (int y = y0; y < qMin(y0 + block, h); ++y)
                for (int x = x0; x < qMin(x0 + block, w); ++x)
                    out[x * outStride + y] = in[y * inStride + x];
    return result;
}

// One step of the exponential filter on one channel: z follows the channel
// value in fixed point (8.10 bits, scaled by 12 more), the output is its top
// 8 bits. A row of a picture is a row of channels, each with its own state.
inline void filterChannel(uchar &channel, int &z, int alpha)
{
    z += alpha * ((int(channel) << 10) - (z >> 12));
    channel = uchar((z >> 22) & 0xff);
}

void filterRowPlain(uchar *row, int *z, int count, int alpha)
{
    for (int i = 0; i < count; ++i)
        filterChannel(row[i], z[i], alpha);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) inline __m256i filterLanes(__m128i bytes, int *z, __m256i alpha)
{
    const __m256i value = _mm256_slli_epi32(_mm256_cvtepu8_epi32(bytes), 10);
    __m256i state = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(z));
    state = _mm256_add_epi32(
        state, _mm256_mullo_epi32(alpha, _mm256_sub_epi32(value, _mm256_srai_epi32(state, 12))));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(z), state);
    return _mm256_and_si256(_mm256_srai_epi32(state, 22), _mm256_set1_epi32(0xff));
}

__attribute__((target("avx2"))) void filterRowAvx2(uchar *row, int *z, int count, int alpha)
{
    const __m256i factor = _mm256_set1_epi32(alpha);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i));
        const __m256i low = filterLanes(in, z + i, factor);
        const __m256i high = filterLanes(_mm_srli_si128(in, 8), z + i + 8, factor);
        // Lane order survives the in-lane packs once the halves are swapped back.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xd8);
        const __m128i bytes =
            _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + i), bytes);
    }
    for (; i < count; ++i)
        filterChannel(row[i], z[i], alpha);
}
#endif

using FilterRow = void (*)(uchar *, int *, int, int);

FilterRow rowFilter()
{
#if defined(__x86_64__) || defined(__i386__)
    static const FilterRow chosen = __builtin_cpu_supports("avx2") ? filterRowAvx2 : filterRowPlain;
    return chosen;
#else
    return filterRowPlain;
#endif
}

// The two-sided exponential filter along the columns, twice over: one way
// through every row, then back from the second last, each run from a zero
// state.
void filterColumns(QImage &image, int alpha, bool upFirst)
{
    const FilterRow filterRow = rowFilter();
    const int count = image.width() * 4;
    const int rows = image.height();
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto row = [&](int y) { return bits + (upFirst ? rows - 1 - y : y) * stride; };
    std::vector<int> z(count);
    for (int run = 0; run < 2; ++run) {
        std::fill(z.begin(), z.end(), 0);
        for (int y = 0; y < rows; ++y)
            filterRow(row(y), z.data(), count, alpha);
        for (int y = rows - 2; y >= 0; --y)
            filterRow(row(y), z.data(), count, alpha);
    }
}

// The blur of the quality hint on a half-scaled picture handed over
// transposed: the radius halved for two runs each way, along the rows first
// (left to right first), then along the columns (bottom to top first).
QImage exponentialBlur(QImage rows, qreal radius)
{
    radius *= qreal(0.5);
    const int alpha = qRound((1 << 12) * (1 - qPow(2 * (1 / qreal(255)), 1 / radius)));
    filterColumns(rows, alpha, false);
    QImage image = transposed(rows);
    filterColumns(image, alpha, true);
    return image;
}

// The blurred, translucent layer that one pass of the effect lays over a
// patch of the source's size.
QImage blurredLayer(const QImage &source)
{
    const int w = source.width(), h = source.height();
    QImage padded(w + 2 * Padding, h + 2 * Padding, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    {
        QPainter painter(&padded);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawImage(Padding, Padding, source);
    }
    // A radius of 2.5 * 8, halved along with the picture.
    const QImage half = exponentialBlur(halfScaledTransposed(padded), 2.5 * BlurRadius / 2);

    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(QRectF(0, 0, w, h));
    painter.translate(-Padding, -Padding);
    painter.scale(2, 2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), half.size()), half);
    return layer;
}

int blockSize(const QSize &size)
{
    return qBound(1, qMin(size.width(), size.height()) / 2, LargestBlock);
}

// Every block of block x block pixels, counted from the top left corner
// (shorter ones along the right and bottom edges), set to the rounded mean of
// each of its four channels; on 32-bit pictures, premultiplied or opaque.
void pixelate(QImage &image, int block)
{
    const int w = image.width(), h = image.height();
    if (block <= 1 || w == 0 || h == 0)
        return;
    static_assert(LargestBlock * 255 <= 0xffff, "a column of a block sums in 16 bits");
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Per column, the channels of the block's rows summed in two words of
    // two 16-bit lanes each: channels 0 and 2, and channels 1 and 3.
    std::vector<quint32> even(static_cast<size_t>(w)), odd(static_cast<size_t>(w));
    for (int y0 = 0; y0 < h; y0 += block) {
        const int rows = qMin(block, h - y0);
        std::fill(even.begin(), even.end(), 0);
        std::fill(odd.begin(), odd.end(), 0);
        for (int y = y0; y < y0 + rows; ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(bits + y * stride);
            for (int x = 0; x < w; ++x) {
                even[size_t(x)] += line[x] & 0x00ff00ffU;
                odd[size_t(x)] += (line[x] >> 8) & 0x00ff00ffU;
            }
        }
        for (int x0 = 0; x0 < w; x0 += block) {
            const int cols = qMin(block, w - x0);
            quint32 sums[4] = {0, 0, 0, 0};
            for (int x = x0; x < x0 + cols; ++x) {
                sums[0] += even[size_t(x)] & 0xffff;
                sums[2] += even[size_t(x)] >> 16;
                sums[1] += odd[size_t(x)] & 0xffff;
                sums[3] += odd[size_t(x)] >> 16;
            }
            const quint32 count = quint32(rows * cols);
            quint32 mean = 0;
            for (int c = 0; c < 4; ++c)
                mean |= ((sums[c] + count / 2) / count) << (8 * c);
            for (int y = y0; y < y0 + rows; ++y) {
                auto *line = reinterpret_cast<quint32 *>(bits + y * stride);
                std::fill(line + x0, line + x0 + cols, mean);
            }
        }
    }
}

// The antialiased fill of the whole patch with a white DiagCrossPattern
// brush covers every pixel fully, so it sets the pattern's pixels to opaque
// white and leaves the others: done here from one tile of the pattern as the
// painter draws it, as long as that tile holds nothing in between.
bool hatch(QImage &patch)
{
    constexpr int period = 8;
    QImage tile(period, period, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
        painter.drawRect(tile.rect());
    }
    constexpr quint32 white = 0xffffffff;
    for (int y = 0; y < period; ++y)
        for (int x = 0; x < period; ++x)
            if (const QRgb p = tile.pixel(x, y); p != white && p != 0)
                return false;
    // One detach for the whole patch: scanLine() checks for one at every row.
    uchar *bits = patch.bits();
    const int w = patch.width(), h = patch.height();
    const qsizetype stride = patch.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const auto *pattern = reinterpret_cast<const quint32 *>(tile.constScanLine(y % period));
        auto *row = reinterpret_cast<quint32 *>(bits + y * stride);
        // The tile holds only white and nothing.
        for (int x = 0; x < w; ++x)
            row[x] |= pattern[x % period];
    }
    return true;
}

// The direct blur is only known to match the scene at one device pixel per
// pixel; a scaled picture goes through the scene.
bool blursDirectly(const QImage &patch)
{
    return patch.devicePixelRatio() == 1;
}

void blurThroughScene(QPainter *painter, const QPixmap &patch, int passes)
{
    QGraphicsScene scene;
    auto *item = new QGraphicsPixmapItem(patch.copy(patch.rect()));
    auto *effect = new QGraphicsBlurEffect;
    effect->setBlurHints(QGraphicsBlurEffect::QualityHint);
    effect->setBlurRadius(BlurRadius);
    item->setGraphicsEffect(effect);
    scene.addItem(item);
    for (int pass = 0; pass < passes; ++pass)
        scene.render(painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    delete effect;
    delete item;
}

} // namespace

CVectorSizableBlur::CVectorSizableBlur(QPointF pressPoint, int penWidth, const QColor &color)
    : CVectorSizable(penWidth, color, pressPoint)
{
    type = dtBlur;
    showFrame = false;
}

QRect CVectorSizableBlur::SourceRect() const
{
    return QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
}

void CVectorSizableBlur::PrepareBackground(QPixmap *composite)
{
    const QRect cut = SourceRect();
    // QPixmap::copy takes an empty rectangle for the whole picture; an empty
    // area has an empty patch.
    if (cut.isEmpty()) {
        patch = QPixmap();
        return;
    }
    patch = composite->copy(cut);
    if (patch.isNull())
        return;

    QImage image = patch.toImage();
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    // Only the image holds the pixels from here on, so it is changed in place.
    patch = QPixmap();
    pixelate(image, blockSize(image.size()));

    // Each pass lays the same blurred copy over the patch again, so its
    // translucent rim builds up.
    constexpr int passes = 5;
    if (!blursDirectly(image)) {
        patch = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        QPainter painter(&patch);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
        painter.drawRect(patch.rect());
        blurThroughScene(&painter, patch, passes);
        return;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Hatched already, only the rectangle's outline is left to draw.
    painter.setBrush(hatch(image) ? QBrush(Qt::NoBrush) : QBrush(Qt::white, Qt::DiagCrossPattern));
    painter.drawRect(image.rect());
    const QImage layer = blurredLayer(image);
    for (int pass = 0; pass < passes; ++pass)
        painter.drawImage(0, 0, layer);
    painter.end();
    patch = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

void CVectorSizableBlur::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (state != osIdle) {
        QPainterPath outline;
        outline.addRect(rect);
        painter->setPen(objectPen(penColor, 1.0));
        painter->drawPath(outline);
    }
    painter->drawPixmap(QRectF(SourceRect()), patch, QRectF());
    painter->setRenderHint(QPainter::Antialiasing, false);
    CVectorSizable::Draw(painter);
}

bool CVectorSizableBlur::DescribeDrawing(QList<DrawnPart> *parts) const
{
    if (!CVectorSizable::DescribeDrawing(parts))
        return false;
    // The patch is the one thing drawn here that the frame does not
    // describe: a picture inside the frame, and the outline it gets while
    // selected.
    DrawnPart patchPart;
    patchPart.bounds = rect.adjusted(-2, -2, 2, 2);
    addValues(&patchPart.state, patch.cacheKey(), penColor.rgba64(), state != osIdle);
    parts->append(patchPart);
    return true;
}

bool CVectorSizableBlur::MousePress(QMouseEvent *event)
{
    QPainterPath body;
    body.addRect(rect);
    return PressHandleOrBody(event, body, false);
}

void CVectorSizableBlur::MouseRelease(QMouseEvent *event)
{
    CVectorSizable::MouseRelease(event);
    // Only a release that ends a move or a resize asks for a new patch.
    if (state != osIdle)
        emit Blured(rect);
}
