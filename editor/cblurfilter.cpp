#include "cblurfilter.h"

#include <algorithm>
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

// Rendering the effect through a graphics scene costs a scene, an effect and
// a pixmap cache round per pass, and the blur itself is a slow serial filter;
// the steps below give the same pixels, bit for bit, from the same operations
// done directly.

// A column of 16-bit lanes sums this many rows of 8-bit channels at most.
constexpr int LaneRows = 0xffff / 255;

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

int CBlurFilter::blockSize(const QSize &size)
{
    return qMax(1, qMin(size.width(), size.height()) / 2);
}

void CBlurFilter::pixelate(QImage &image, int block)
{
    const int w = image.width(), h = image.height();
    if (block <= 1 || w == 0 || h == 0)
        return;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int across = (w + block - 1) / block;
    // Per column, the channels of up to LaneRows rows of a block summed in
    // two words of two 16-bit lanes each: channels 0 and 2, and channels 1
    // and 3; then added up per block, in 64 bits for blocks of any size.
    std::vector<quint32> even(static_cast<size_t>(w)), odd(static_cast<size_t>(w));
    std::vector<quint64> sums(static_cast<size_t>(across) * 4);
    for (int y0 = 0; y0 < h; y0 += block) {
        const int rows = qMin(block, h - y0);
        std::fill(sums.begin(), sums.end(), 0);
        for (int c0 = y0; c0 < y0 + rows; c0 += LaneRows) {
            std::fill(even.begin(), even.end(), 0);
            std::fill(odd.begin(), odd.end(), 0);
            for (int y = c0; y < qMin(c0 + LaneRows, y0 + rows); ++y) {
                const auto *line = reinterpret_cast<const quint32 *>(bits + y * stride);
                for (int x = 0; x < w; ++x) {
                    even[size_t(x)] += line[x] & 0x00ff00ffU;
                    odd[size_t(x)] += (line[x] >> 8) & 0x00ff00ffU;
                }
            }
            for (int b = 0; b < across; ++b) {
                // At most LaneRows * 255 per column: a block of up to 65537
                // columns sums in 32 bits.
                quint32 part[4] = {0, 0, 0, 0};
                for (int x = b * block; x < qMin((b + 1) * block, w); ++x) {
                    part[0] += even[size_t(x)] & 0xffff;
                    part[2] += even[size_t(x)] >> 16;
                    part[1] += odd[size_t(x)] & 0xffff;
                    part[3] += odd[size_t(x)] >> 16;
                }
                for (int c = 0; c < 4; ++c)
                    sums[size_t(b) * 4 + size_t(c)] += part[c];
            }
        }
        for (int b = 0; b < across; ++b) {
            const int x0 = b * block, cols = qMin(block, w - x0);
            const quint64 count = quint64(rows) * quint64(cols);
            quint32 mean = 0;
            for (int c = 0; c < 4; ++c)
                mean |= quint32((sums[size_t(b) * 4 + size_t(c)] + count / 2) / count) << (8 * c);
            for (int y = y0; y < y0 + rows; ++y) {
                auto *line = reinterpret_cast<quint32 *>(bits + y * stride);
                std::fill(line + x0, line + x0 + cols, mean);
            }
        }
    }
}

QPixmap CBlurFilter::apply(QPixmap picture)
{
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage();
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    // Only the image holds the pixels from here on, so it is changed in place.
    picture = QPixmap();
    pixelate(image, blockSize(image.size()));

    // Each pass lays the same blurred copy over the picture again, so its
    // translucent rim builds up.
    constexpr int passes = 5;
    if (!blursDirectly(image)) {
        picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
        painter.drawRect(picture.rect());
        blurThroughScene(&painter, picture, passes);
        return picture;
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
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}
