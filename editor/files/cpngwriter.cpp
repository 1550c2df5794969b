#include "files/cpngwriter.h"

#include "files/cimagefilewriter.h"

#include "files/runonthreads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <QColorSpace>
#include <QCoreApplication>
#include <QtEndian>
#include <vector>
#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define CPNGWRITER_SSSE3
#endif

namespace {

constexpr uchar SubFilter = 1;
// Filtered rows are stored a whole pixel (or four) at a time, so a row may
// be written up to this many bytes past its end; the next row overwrites them.
constexpr size_t RowSpill = 16;
// Rows are deflated in strips of about this many bytes, each on its own
// from the last strip's end: small enough to spread a 4K picture over the
// cores and to stay in their caches, large enough that starting afresh
// costs next to nothing in size. It depends on the width alone, so a
// picture gives the same file on every machine.
constexpr size_t StripBytes = 512 * 1024;

std::atomic<int> threadLimit{0};

// R, G, B (and A) of a pixel in file order in the low bytes, little-endian.
inline quint32 fileOrder(QRgb pixel, bool alpha)
{
    const quint32 rgb = ((pixel >> 16) & 0xff) | (pixel & 0xff00) | ((pixel & 0xff) << 16);
    return alpha ? rgb | (pixel & 0xff000000) : rgb;
}

// Four byte-wise differences modulo 256 in one word.
inline quint32 byteDifference(quint32 x, quint32 y)
{
    constexpr quint32 high = 0x80808080u;
    return ((x | high) - (y & ~high)) ^ ((x ^ ~y) & high);
}

#ifdef CPNGWRITER_SSSE3
// Four pixels a step; returns how many pixels it filtered.
__attribute__((target("ssse3"))) int subFilterSsse3(const QRgb *in, int width, bool alpha,
                                                    uchar *out)
{
    const __m128i order =
        alpha ? _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15)
              : _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const int step = alpha ? 16 : 12;
    __m128i before = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4, out += step) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        const __m128i left = _mm_or_si128(_mm_slli_si128(now, 4), _mm_srli_si128(before, 12));
        before = now;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
                         _mm_shuffle_epi8(_mm_sub_epi8(now, left), order));
    }
    return x;
}

#endif

// One row in the file's layout behind its filter byte, with the Sub filter:
// every sample less the same sample of the pixel to its left. Cheap, and on
// screenshots within a few percent of the adaptive choice's size.
void filterRow(const QRgb *in, int width, bool alpha, uchar *out)
{
    *out++ = SubFilter;
    const int channels = alpha ? 4 : 3;
    int x = 0;
#ifdef CPNGWRITER_SSSE3
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        x = subFilterSsse3(in, width, alpha, out);
#endif
    quint32 left = x > 0 ? fileOrder(in[x - 1], alpha) : 0;
    for (; x < width; ++x) {
        const quint32 now = fileOrder(in[x], alpha);
        qToUnaligned(qToLittleEndian(byteDifference(now, left)), out + size_t(x) * channels);
        left = now;
    }
}

struct Strip
{
    int first = 0;
    int rows = 0;
    std::unique_ptr<uchar[]> deflated;
    size_t size = 0;
    uLong adler = 1;
    size_t rawBytes = 0;
    bool ok = false;
};

// Filters the strip's rows and deflates them as a raw stream, ended by a
// sync flush: on a byte boundary with the stream still open, so that the
// strips joined make one stream. The last strip ends it.
void deflateStrip(const QImage &image, bool alpha, bool last, z_stream &z, std::vector<uchar> &raw,
                  Strip &strip)
{
    const size_t rowBytes = 1 + size_t(image.width()) * (alpha ? 4 : 3);
    strip.rawBytes = rowBytes * size_t(strip.rows);
    raw.resize(strip.rawBytes + RowSpill);
    for (int r = 0; r < strip.rows; ++r)
        filterRow(reinterpret_cast<const QRgb *>(image.constScanLine(strip.first + r)),
                  image.width(), alpha, raw.data() + rowBytes * size_t(r));
    strip.adler = adler32_z(1, raw.data(), strip.rawBytes);

    // The bound leaves out the flush marker.
    const size_t bound = deflateBound(&z, uLong(strip.rawBytes)) + 16;
    strip.deflated.reset(new (std::nothrow) uchar[bound]);
    if (!strip.deflated || deflateReset(&z) != Z_OK)
        return;
    z.next_in = raw.data();
    z.avail_in = uInt(strip.rawBytes);
    z.next_out = strip.deflated.get();
    z.avail_out = uInt(bound);
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    strip.ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    strip.size = bound - z.avail_out;
}

// The file as its pieces: the head chunks, one IDAT chunk per strip, IEND.
struct Png
{
    QByteArray head;
    std::vector<Strip> strips;
    uchar zlibHeader[2] = {};
    uchar adler[4] = {};

    qint64 size() const
    {
        qint64 total = head.size() + sizeof zlibHeader + sizeof adler + 12;
        for (const Strip &strip : strips)
            total += 12 + qint64(strip.size);
        return total;
    }

    // Hands every piece of the file in order to `out`, which returns false
    // to stop.
    template <typename Out> bool forEachPiece(Out out) const
    {
        if (!out(reinterpret_cast<const uchar *>(head.constData()), size_t(head.size())))
            return false;
        for (size_t i = 0; i < strips.size(); ++i) {
            const bool first = i == 0, last = i + 1 == strips.size();
            const size_t length =
                strips[i].size + (first ? sizeof zlibHeader : 0) + (last ? sizeof adler : 0);
            uchar chunkHead[8];
            qToBigEndian(quint32(length), chunkHead);
            std::memcpy(chunkHead + 4, "IDAT", 4);
            uLong crc = crc32_z(0, chunkHead + 4, 4);
            if (!out(chunkHead, sizeof chunkHead))
                return false;
            if (first) {
                crc = crc32_z(crc, zlibHeader, sizeof zlibHeader);
                if (!out(zlibHeader, sizeof zlibHeader))
                    return false;
            }
            crc = crc32_z(crc, strips[i].deflated.get(), strips[i].size);
            if (!out(strips[i].deflated.get(), strips[i].size))
                return false;
            if (last) {
                crc = crc32_z(crc, adler, sizeof adler);
                if (!out(adler, sizeof adler))
                    return false;
            }
            uchar tail[4];
            qToBigEndian(quint32(crc), tail);
            if (!out(tail, sizeof tail))
                return false;
        }
        static const uchar end[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
        return out(end, sizeof end);
    }
};

void appendChunk(QByteArray &to, const char *type, const uchar *data, size_t length)
{
    uchar length4[4];
    qToBigEndian(quint32(length), length4);
    to.append(reinterpret_cast<const char *>(length4), 4);
    const qsizetype at = to.size();
    to.append(type, 4).append(reinterpret_cast<const char *>(data), qsizetype(length));
    uchar crc[4];
    qToBigEndian(
        quint32(crc32_z(0, reinterpret_cast<const uchar *>(to.constData()) + at, length + 4)), crc);
    to.append(reinterpret_cast<const char *>(crc), 4);
}

void appendChunk(QByteArray &to, const char *type, const QByteArray &data)
{
    appendChunk(to, type, reinterpret_cast<const uchar *>(data.constData()), size_t(data.size()));
}

// A keyword as the format allows it, mended as libpng mends the ones Qt's
// writer hands it: Latin-1, at most 79 characters, invalid characters and
// runs of spaces made one space, none at either end.
QByteArray keyword(const QString &text)
{
    const QByteArray latin = text.left(79).toLatin1();
    QByteArray mended;
    bool space = true;
    for (const char c : latin) {
        const uchar ch = uchar(c);
        if ((ch > 32 && ch <= 126) || ch >= 161) {
            mended += c;
            space = false;
        } else if (!space) {
            mended += ' ';
            space = true;
        }
    }
    if (mended.endsWith(' '))
        mended.chop(1);
    return mended;
}

QByteArray zlibCompressed(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return QByteArray();
    out.resize(qsizetype(size));
    return out;
}

// The colour profile, as Qt's writer stores it: any valid colour space,
// sRGB too, as an embedded ICC profile named by its description.
void appendColorSpace(QByteArray &to, const QColorSpace &space)
{
    if (!space.isValid())
        return;
    QByteArray name = keyword(space.description());
    if (name.isEmpty())
        name = "Custom";
    const QByteArray profile = zlibCompressed(space.iccProfile());
    if (profile.isEmpty())
        return;
    appendChunk(to, "iCCP", name + '\0' + '\0' + profile);
}

// The text keys in Qt's writer's chunks: tEXt for short Latin-1 values,
// zTXt for long ones, iTXt for any other text, compressed when long.
void appendText(QByteArray &to, const QImage &image)
{
    QStringList keys = image.textKeys();
    keys.sort();
    for (const QString &key : std::as_const(keys)) {
        const QByteArray name = keyword(key);
        if (name.isEmpty())
            continue;
        QString value = image.text(key);
        // Chosen on the whole text, as Qt's writer chooses.
        const bool compress = value.size() >= 40;
        const bool latin1 = std::all_of(value.cbegin(), value.cend(), [](QChar c) {
            const ushort u = c.unicode();
            return u <= 0xff && (u >= 0x20 || u == '\n') && (u < 0x7f || u >= 0xa0);
        });
        // The format has no room for a NUL in a text; Qt's writer ends it there.
        if (const qsizetype end = value.indexOf(QChar(0)); end >= 0)
            value.truncate(end);
        if (latin1 && !compress) {
            appendChunk(to, "tEXt", name + '\0' + value.toLatin1());
        } else if (latin1) {
            appendChunk(to, "zTXt", name + '\0' + '\0' + zlibCompressed(value.toLatin1()));
        } else {
            const QByteArray text = value.toUtf8();
            // Keyword, compression flag and method, language, translated keyword.
            appendChunk(to, "iTXt",
                        name + '\0' + char(compress ? 1 : 0) + '\0' + "UTF-8" + '\0' +
                            QString(key).remove(QChar(0)).toUtf8() + '\0' +
                            (compress ? zlibCompressed(text) : text));
        }
    }
}

std::unique_ptr<Png> encodePng(const QImage &input, int level)
{
    if (input.isNull())
        return nullptr;
    // Qt's own conversions, so that premultiplied alpha comes out as Qt's
    // writer stores it; the canvas's pixmaps are one of the two already.
    const bool alpha = input.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage image = input.format() == format ? input : input.convertToFormat(format);
    if (image.isNull())
        return nullptr;

    auto png = std::make_unique<Png>();
    const size_t rowBytes = 1 + size_t(image.width()) * (alpha ? 4 : 3);
    const int stripRows = int(qBound(size_t(1), StripBytes / rowBytes, size_t(image.height())));
    for (int first = 0; first < image.height(); first += stripRows) {
        Strip strip;
        strip.first = first;
        strip.rows = qMin(stripRows, image.height() - first);
        png->strips.push_back(std::move(strip));
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        z_stream z = {};
        if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            failed = true;
            return;
        }
        try {
            std::vector<uchar> raw;
            for (size_t i = next++; i < png->strips.size(); i = next++)
                deflateStrip(image, alpha, i + 1 == png->strips.size(), z, raw, png->strips[i]);
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        deflateEnd(&z);
    };
    runOnThreads(png->strips.size(), threadLimit, work);

    uLong adler = 1;
    for (const Strip &strip : png->strips) {
        if (failed || !strip.ok)
            return nullptr;
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.rawBytes));
    }
    qToBigEndian(quint32(adler), png->adler);
    // Deflate with a 32 KiB window, the level class as zlib writes it, and
    // check bits making the pair a multiple of 31.
    const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    png->zlibHeader[0] = 0x78;
    png->zlibHeader[1] = uchar(levelClass << 6);
    png->zlibHeader[1] = uchar(png->zlibHeader[1] + 31 - (0x78 * 256 + png->zlibHeader[1]) % 31);

    png->head = QByteArray("\x89PNG\r\n\x1a\n", 8);
    uchar header[13];
    qToBigEndian(quint32(image.width()), header);
    qToBigEndian(quint32(image.height()), header + 4);
    header[8] = 8;               // bits per sample
    header[9] = alpha ? 6 : 2;   // RGBA or RGB
    header[10] = header[11] = 0; // deflate, adaptive filtering
    header[12] = 0;              // not interlaced
    appendChunk(png->head, "IHDR", header, sizeof header);
    appendColorSpace(png->head, input.colorSpace());
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        uchar density[9];
        qToBigEndian(quint32(qMax(0, image.dotsPerMeterX())), density);
        qToBigEndian(quint32(qMax(0, image.dotsPerMeterY())), density + 4);
        density[8] = 1; // per metre
        appendChunk(png->head, "pHYs", density, sizeof density);
    }
    appendText(png->head, input);
    return png;
}

// Failures that Qt's writer reports too keep its words, so Qt's own
// translations cover them.
QString qtWriterText(const char *text)
{
    return QCoreApplication::translate("QImageWriter", text);
}

} // namespace

CPngWriter::CPngWriter(const QString &fileName) : fileName(fileName) {}

void CPngWriter::setQuality(int value)
{
    quality = value;
}

QString CPngWriter::errorString() const
{
    return error;
}

int CPngWriter::compressionLevel(int quality)
{
    if (quality < 0)
        return 6;
    return qMax(1, (100 - qMin(quality, 100)) * 9 / 91);
}

void CPngWriter::setThreadLimit(int threads)
{
    threadLimit = threads;
}

QByteArray CPngWriter::encode(const QImage &image, int quality)
{
    const std::unique_ptr<Png> png = encodePng(image, compressionLevel(quality));
    if (!png)
        return QByteArray();
    QByteArray file(png->size(), Qt::Uninitialized);
    char *at = file.data();
    png->forEachPiece([&](const uchar *bytes, size_t length) {
        std::memcpy(at, bytes, length);
        at += length;
        return true;
    });
    return file;
}

bool CPngWriter::write(const QImage &image)
{
    error.clear();
    // As Qt's writer: an empty image creates no file.
    if (image.isNull()) {
        error = qtWriterText("Image is empty");
        return false;
    }
    if (!CImageFileWriter::replaceable(fileName, &error))
        return false;
    // Written beside the file and renamed over it once complete: a failed or
    // interrupted save leaves the file it would have replaced as it was.
    // Opened before encoding, so that a file that cannot be written costs
    // no compression.
    QString fileError;
    const auto outcome = CImageFileWriter::writeAtomically(
        fileName,
        [&](const CImageFileWriter::Sink &put) {
            const std::unique_ptr<Png> png = encodePng(image, compressionLevel(quality));
            if (!png)
                return false;
            return png->forEachPiece([&](const uchar *bytes, size_t length) {
                return put(reinterpret_cast<const char *>(bytes), qint64(length));
            });
        },
        &fileError);
    switch (outcome) {
    case CImageFileWriter::Outcome::Written:
        return true;
    case CImageFileWriter::Outcome::NotOpened:
        error = qtWriterText("Cannot open device for writing: %1").arg(fileError);
        return false;
    case CImageFileWriter::Outcome::NotProduced:
        error = qtWriterText("Unknown error");
        return false;
    case CImageFileWriter::Outcome::NotWritten:
        break;
    }
    error = fileError;
    return false;
}
