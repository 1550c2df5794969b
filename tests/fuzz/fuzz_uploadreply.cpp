// libFuzzer target for the reply splitter and the clipboard text. The first
// byte picks the clipboard mode; the bytes up to the first 0xff are the
// template, the rest is the host's answer.
#include "upload/cuploadreply.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = int(data[0] % 7) - 1;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype split = rest.indexOf('\xff');
    const QString pattern = QString::fromLatin1(split < 0 ? QByteArray() : rest.left(split));
    const QByteArray answer = split < 0 ? rest : rest.mid(split + 1);
    const QString host = QStringLiteral("127.0.0.1:8466");

    const QString text = CUploadReply::DecodeAnswer(answer);
    check(text.size() <= answer.size() && !text.contains(QChar(0)));

    const QStringList fields = CUploadReply::SplitFields(text);
    check(fields.size() == CUploadReply::FieldCount);
    qsizetype total = 0;
    for (const QString &field : fields) {
        check(!field.contains(QLatin1Char('\\')));
        total += field.size();
    }
    check(total <= text.size());
    if (!text.contains(QLatin1String("\\r")))
        check(fields.at(0) == QString(text).remove(QLatin1Char('\\')));

    const QString thumbnail = CUploadReply::ThumbnailLink(fields.at(4), host);
    if (!fields.at(4).contains(host + QLatin1Char('/')))
        check(thumbnail == fields.at(4));

    const QString filled = CUploadReply::FillTemplate(pattern, fields, host);
    if (!pattern.contains(QLatin1Char('[')))
        check(filled == pattern);

    const QString clip = CUploadReply::ClipboardText(mode, fields, pattern, host);
    if (mode < 0 || mode > 4)
        check(clip.isEmpty());
    if (mode == 4)
        check(clip == filled);
    // Blanks around a link are forgiven, nothing else before its scheme.
    if (CUploadReply::IsWebLink(clip))
        check(clip.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive));
    return 0;
}
