#include "plainpngreader.h"

#include "runonthreads.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <limits>
#include <memory>
#include <new>
#include <QImageReader>
#include <QtEndian>
#include <vector>
#include <zlib.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define PLAINPNGREADER_SSSE3
#endif

namespace {

const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// libpng's default bound for either side: Qt's reader refuses larger images.
constexpr quint32 maxSide = 1000000;
// Whole-vector loads may read this far past the last row.
constexpr size_t slack = 16;

bool isType(const uchar *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

struct FreeDecompressor
{
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

void unfilterSub(uchar *row, size_t length, int bpp)
{
    size_t i = 0;
#ifdef __SSE2__
    // Prefix sums of four pixels per vector, carried on from the last pixel.
    __m128i carry = _mm_setzero_si128();
    if (bpp == 4) {
        for (; i + 16 <= length; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i));
            v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
            v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
            v = _mm_add_epi8(v, carry);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(row + i), v);
            carry = _mm_shuffle_epi32(v, 0xff);
        }
    } else {
        const __m128i pixel = _mm_setr_epi32(0xffffff, 0, 0, 0);
        for (; i + 12 <= length; i += 12) {
            // Four 3-byte pixels in the low 12 bytes; the rest is never stored.
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i));
            v = _mm_add_epi8(v, _mm_slli_si128(v, 3));
            v = _mm_add_epi8(v, _mm_slli_si128(v, 6));
            v = _mm_add_epi8(v, carry);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(row + i), v);
            const int high = _mm_cvtsi128_si32(_mm_srli_si128(v, 8));
            std::memcpy(row + i + 8, &high, 4);
            const __m128i last = _mm_and_si128(_mm_srli_si128(v, 9), pixel);
            carry = _mm_or_si128(last, _mm_slli_si128(last, 3));
            carry = _mm_or_si128(carry, _mm_slli_si128(carry, 6));
        }
    }
#endif
    for (i = qMax(i, size_t(bpp)); i < length; ++i)
        row[i] = uchar(row[i] + row[i - bpp]);
}

uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place, given the row above unfiltered.
bool unfilter(uchar filter, uchar *row, const uchar *above, size_t length, int bpp)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        unfilterSub(row, length, bpp);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = uchar(row[i] + above[i]);
        return true;
    case 3:
        for (size_t i = 0; i < length; ++i)
            row[i] = uchar(row[i] + (((i >= size_t(bpp) ? row[i - bpp] : 0) + above[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < length; ++i) {
            const bool first = i < size_t(bpp);
            row[i] = uchar(row[i] +
                           paeth(first ? 0 : row[i - bpp], above[i], first ? 0 : above[i - bpp]));
        }
        return true;
    default:
        return false;
    }
}

#ifdef PLAINPNGREADER_SSSE3
__attribute__((target("ssse3"))) int rgbToPixelsSsse3(const uchar *in, int width, QRgb *out)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                         _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    return x;
}
#endif

void toPixels(const uchar *in, int width, bool alpha, QRgb *out)
{
    int x = 0;
    if (alpha) {
#ifdef __SSE2__
        const __m128i keep = _mm_set1_epi32(int(0xff00ff00)), low = _mm_set1_epi32(0xff);
        for (; x + 4 <= width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * x));
            const __m128i red = _mm_and_si128(v, low),
                          blue = _mm_and_si128(_mm_srli_epi32(v, 16), low);
            _mm_storeu_si128(
                reinterpret_cast<__m128i *>(out + x),
                _mm_or_si128(_mm_and_si128(v, keep), _mm_or_si128(blue, _mm_slli_epi32(red, 16))));
        }
#endif
        for (; x < width; ++x)
            out[x] = qRgba(in[4 * x], in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]);
        return;
    }
#ifdef PLAINPNGREADER_SSSE3
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        x = rgbToPixelsSsse3(in, width, out);
#endif
    for (; x < width; ++x)
        out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
}

using Chunks = std::vector<std::pair<const uchar *, size_t>>;

// Undoes the filters of `count` rows and stores them as pixels; the first
// row's "above" is given (zeros at the top of the image).
bool storeRows(uchar *raw, size_t rowBytes, const uchar *above, size_t count, int bpp, bool alpha,
               int width, uchar *pixels, qsizetype bytesPerLine)
{
    for (size_t y = 0; y < count; ++y) {
        uchar *row = raw + (rowBytes + 1) * y;
        if (!unfilter(row[0], row + 1, above, rowBytes, bpp))
            return false;
        toPixels(row + 1, width, alpha,
                 reinterpret_cast<QRgb *>(pixels + bytesPerLine * qsizetype(y)));
        above = row + 1;
    }
    return true;
}

// Writers that deflate strips of rows on their own give one IDAT chunk per
// strip, each ending on a whole byte between blocks and referring to nothing
// before it. Such chunks are inflated and stored on all cores. zlib reports
// exactly where inflating stopped, which proves that each chunk alone gives
// what the whole stream gives there; any other stream gets a null image here
// and the one-stream path has the say.
QImage readStrips(const Chunks &idats, int width, int height, bool alpha)
{
    const size_t count = idats.size();
    if (count < 2 || idats.front().second < 3 || idats.back().second < 5)
        return QImage();
    // The zlib head: deflate, a window zlib can take, no preset dictionary.
    const uchar cmf = idats.front().first[0], flags = idats.front().first[1];
    if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || (flags & 0x20) || ((cmf << 8) | flags) % 31)
        return QImage();

    const int bpp = alpha ? 4 : 3;
    const size_t rowBytes = size_t(width) * bpp;
    const size_t stride = rowBytes + 1;
    const size_t rawBytes = stride * size_t(height);
    // zlib counts in 32 bits.
    if (rawBytes > std::numeric_limits<uInt>::max())
        return QImage();
    const std::unique_ptr<uchar[]> raw(new (std::nothrow) uchar[rawBytes + slack]);
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!raw || image.isNull())
        return QImage();
    uchar *const pixels = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    struct Strip
    {
        size_t outBytes = 0;
        uLong adler = 0;
        bool ok = false;
        bool needsAbove = false;
    };
    std::vector<Strip> strips(count);
    // Every strip but the last gives as many whole rows as the first.
    size_t stripBytes = 0;
    const auto inflateStrip = [&](size_t i, z_stream &z) {
        const bool last = i + 1 == count;
        const uchar *in = idats[i].first + (i == 0 ? 2 : 0);
        const size_t inBytes = idats[i].second - (i == 0 ? 2 : 0) - (last ? 4 : 0);
        uchar *out = raw.get() + stripBytes * i;
        const size_t room = i == 0 ? rawBytes : last ? rawBytes - stripBytes * i : stripBytes;
        if (inflateReset(&z) != Z_OK)
            return false;
        z.next_in = const_cast<uchar *>(in);
        z.avail_in = uInt(inBytes);
        z.next_out = out;
        z.avail_out = uInt(room);
        const int result = inflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        strips[i].outBytes = room - z.avail_out;
        if (z.avail_in != 0)
            return false;
        // The last strip ends the stream and fills the rows; every other
        // one stops between blocks (128), on a whole byte (no bits left),
        // before the last block (no 64).
        if (last ? result != Z_STREAM_END || z.avail_out != 0
                 : (result != Z_OK && result != Z_BUF_ERROR) || z.data_type != 128)
            return false;
        if (i == 0)
            return strips[0].outBytes > 0 && strips[0].outBytes % stride == 0;
        return last ? strips[i].outBytes > 0 : strips[i].outBytes == stripBytes;
    };
    const auto storeStripRows = [&](size_t i, const uchar *above) {
        const size_t firstRow = stripBytes * i / stride;
        return storeRows(raw.get() + stripBytes * i, rowBytes, above, strips[i].outBytes / stride,
                         bpp, alpha, width, pixels + bytesPerLine * qsizetype(firstRow),
                         bytesPerLine);
    };
    const auto storeStrip = [&](size_t i) {
        const uchar *out = raw.get() + stripBytes * i;
        strips[i].adler = libdeflate_adler32(1, out, strips[i].outBytes);
        // Up, Average and Paeth read the row above, the last of the strip
        // before: such strips wait for the others.
        strips[i].needsAbove = i > 0 && out[0] >= 2;
        if (strips[i].needsAbove)
            return true;
        const std::vector<uchar> top(i == 0 ? rowBytes : 0);
        return storeStripRows(i, top.data());
    };

    {
        z_stream z = {};
        if (inflateInit2(&z, -15) != Z_OK)
            return QImage();
        strips[0].ok = inflateStrip(0, z);
        inflateEnd(&z);
        if (!strips[0].ok || strips[0].outBytes * (count - 1) >= rawBytes)
            return QImage();
        stripBytes = strips[0].outBytes;
    }

    std::atomic<size_t> next{0};
    const auto work = [&] {
        z_stream z = {};
        const bool ready = inflateInit2(&z, -15) == Z_OK;
        for (size_t i = next++; i < count; i = next++) {
            strips[i].ok = ready && (i == 0 || inflateStrip(i, z));
            strips[i].ok = strips[i].ok && storeStrip(i);
        }
        if (ready)
            inflateEnd(&z);
    };
    runOnThreads(count, 0, work);

    uLong adler = 1;
    for (size_t i = 0; i < count; ++i) {
        const Strip &strip = strips[i];
        if (!strip.ok)
            return QImage();
        if (strip.needsAbove && !storeStripRows(i, raw.get() + stripBytes * i - rowBytes))
            return QImage();
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.outBytes));
    }
    const uchar *check = idats.back().first + idats.back().second - 4;
    if (adler != qFromBigEndian<quint32>(check))
        return QImage();
    return image;
}

// The IDAT chunks joined into one stream and inflated at once.
QImage readStream(const Chunks &idats, int width, int height, bool alpha)
{
    const int bpp = alpha ? 4 : 3;
    const size_t rowBytes = size_t(width) * bpp;
    const size_t rawBytes = (rowBytes + 1) * size_t(height);
    std::unique_ptr<uchar[]> joined;
    const uchar *stream = idats.front().first;
    size_t streamBytes = idats.front().second;
    if (idats.size() > 1) {
        streamBytes = 0;
        for (const auto &idat : idats)
            streamBytes += idat.second;
        joined.reset(new (std::nothrow) uchar[streamBytes]);
        if (!joined)
            return QImage();
        size_t filled = 0;
        for (const auto &idat : idats) {
            std::memcpy(joined.get() + filled, idat.first, idat.second);
            filled += idat.second;
        }
        stream = joined.get();
    }

    // The stream must hold exactly the rows, end with the right check sum,
    // and fill the IDAT chunks to the last byte.
    const std::unique_ptr<uchar[]> raw(new (std::nothrow) uchar[rawBytes + slack]);
    const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
        libdeflate_alloc_decompressor());
    size_t consumed = 0;
    if (!raw || !decompressor ||
        libdeflate_zlib_decompress_ex(decompressor.get(), stream, streamBytes, raw.get(), rawBytes,
                                      &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != streamBytes)
        return QImage();

    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const std::vector<uchar> zeros(rowBytes);
    if (!storeRows(raw.get(), rowBytes, zeros.data(), size_t(height), bpp, alpha, width,
                   image.bits(), image.bytesPerLine()))
        return QImage();
    return image;
}

} // namespace

QImage PlainPngReader::read(const QByteArray &file)
{
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    const size_t size = size_t(file.size());
    if (size < 8 || std::memcmp(bytes, signature, 8) != 0)
        return QImage();

    quint32 width = 0, height = 0;
    bool alpha = false;
    qint32 densityX = 0, densityY = 0;
    Chunks idats;
    enum
    {
        Header,
        Density,
        Data,
        Done
    } next = Header;
    for (size_t at = 8; next != Done;) {
        if (size - at < 12)
            return QImage();
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        if (length > 0x7fffffffu || size - at - 12 < length)
            return QImage();
        const uchar *type = bytes + at + 4;
        const uchar *data = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != qFromBigEndian<quint32>(data + length))
            return QImage();
        at += 12 + size_t(length);

        if (next == Header) {
            // 8-bit RGB or RGBA, deflate, the standard filters, not interlaced.
            if (!isType(type, "IHDR") || length != 13 || data[8] != 8 ||
                (data[9] != 2 && data[9] != 6) || data[10] || data[11] || data[12])
                return QImage();
            width = qFromBigEndian<quint32>(data);
            height = qFromBigEndian<quint32>(data + 4);
            if (width == 0 || height == 0 || width > maxSide || height > maxSide)
                return QImage();
            alpha = data[9] == 6;
            next = Density;
        } else if (isType(type, "pHYs") && next == Density) {
            if (length != 9 || data[8] != 1)
                return QImage();
            densityX = qFromBigEndian<qint32>(data);
            densityY = qFromBigEndian<qint32>(data + 4);
            if (densityX <= 0 || densityY <= 0)
                return QImage();
            next = Data;
        } else if (isType(type, "IDAT")) {
            // Nothing but IEND is taken after one, so the IDATs are consecutive.
            idats.emplace_back(data, length);
            next = Data;
        } else if (isType(type, "IEND") && !idats.empty()) {
            if (length != 0 || at != size)
                return QImage();
            next = Done;
        } else {
            return QImage();
        }
    }

    // Qt's reader refuses images above its allocation limit.
    const quint64 imageBytes = quint64(width) * height * 4;
    const int limit = QImageReader::allocationLimit();
    if (limit > 0 && (imageBytes >> 20) > quint64(limit))
        return QImage();
    if (imageBytes > std::numeric_limits<size_t>::max() / 2)
        return QImage();

    QImage image = readStrips(idats, int(width), int(height), alpha);
    if (image.isNull())
        image = readStream(idats, int(width), int(height), alpha);
    if (!image.isNull() && densityX > 0) {
        image.setDotsPerMeterX(densityX);
        image.setDotsPerMeterY(densityY);
    }
    return image;
}
