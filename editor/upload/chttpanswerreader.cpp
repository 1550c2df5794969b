#include "upload/chttpanswerreader.h"

#include <QByteArrayList>

namespace {

// A chunk-size line holds a few hex digits and perhaps an extension.
constexpr qsizetype maxChunkLine = 4096;

bool isDigits(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

CHttpAnswerReader::CHttpAnswerReader(qint64 maxBodyBytes) : limit(maxBodyBytes) {}

CHttpAnswerReader::State CHttpAnswerReader::feed(const QByteArray &bytes)
{
    if (step == Step::Done)
        return current;
    pending += bytes;
    for (;;) {
        const Step before = step;
        const qsizetype left = pending.size();
        if (step == Step::Head) {
            if (!readHead())
                break;
        } else {
            readBody();
        }
        if (step == Step::Done || (step == before && pending.size() == left))
            break;
    }
    return current;
}

CHttpAnswerReader::State CHttpAnswerReader::finish()
{
    if (step == Step::Done)
        return current;
    if (step == Step::CloseBody) {
        step = Step::Done;
        current = Complete;
        return current;
    }
    cutShort = true;
    return fail(Malformed);
}

bool CHttpAnswerReader::takeLine(QByteArray *line)
{
    const qsizetype end = pending.indexOf('\n');
    if (end < 0)
        return false;
    *line = pending.left(end);
    if (line->endsWith('\r'))
        line->chop(1);
    pending.remove(0, end + 1);
    if (step == Step::Head || step == Step::Trailer)
        headBytes += end + 1;
    return true;
}

bool CHttpAnswerReader::readHead()
{
    QByteArray line;
    while (takeLine(&line)) {
        if (headBytes > MaxHeadBytes) {
            fail(TooLong);
            return false;
        }
        if (!statusSeen) {
            if (!readStatusLine(line)) {
                fail(Malformed);
                return false;
            }
            continue;
        }
        if (!line.isEmpty()) {
            if (!takeField(line)) {
                fail(Malformed);
                return false;
            }
            continue;
        }
        // An interim answer: the real one follows on the same connection.
        if (code >= 100 && code < 200) {
            statusSeen = false;
            length = -1;
            encodings = 0;
            continue;
        }
        if (!settleFraming()) {
            fail(Malformed);
            return false;
        }
        headDone = true;
        if (step != Step::Done)
            current = HeadRead;
        return true;
    }
    if (headBytes + pending.size() > MaxHeadBytes)
        fail(TooLong);
    return false;
}

bool CHttpAnswerReader::readStatusLine(const QByteArray &line)
{
    // "HTTP/1.x 200 Reason"; the reason may be empty.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || line.at(8) != ' ')
        return false;
    const QByteArray digits = line.mid(9, 3);
    if (!isDigits(digits) || (line.size() > 12 && line.at(12) != ' '))
        return false;
    code = digits.toInt();
    phrase = line.mid(13).trimmed();
    statusSeen = true;
    return true;
}

bool CHttpAnswerReader::takeField(const QByteArray &line)
{
    // A folded line, or blanks before the colon, are read differently by
    // different readers; an answer that depends on it is not taken.
    if (line.startsWith(' ') || line.startsWith('\t'))
        return false;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = line.left(colon);
    if (name.contains(' ') || name.contains('\t'))
        return false;
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        // Repeats are allowed as long as they all say the same.
        for (const QByteArray &item : value.split(',')) {
            const QByteArray number = item.trimmed();
            if (!isDigits(number))
                return false;
            const qint64 given = number.toLongLong();
            if (length >= 0 && given != length)
                return false;
            length = given;
        }
    } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
        // Only the one coding that can be undone here, given once.
        if (++encodings > 1 || value.compare("chunked", Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool CHttpAnswerReader::settleFraming()
{
    if (encodings > 0) {
        if (length >= 0)
            return false;
        step = Step::ChunkSize;
    } else if (code == 204 || code == 304 || length == 0) {
        step = Step::Done;
        current = Complete;
    } else if (length > 0) {
        step = Step::LengthBody;
        remaining = length;
    } else {
        step = Step::CloseBody;
    }
    return true;
}

void CHttpAnswerReader::readBody()
{
    QByteArray line;
    switch (step) {
    case Step::LengthBody:
        // A length past the limit is known to be too long before its body.
        if (length > limit) {
            fail(TooLong);
            return;
        }
        appendBody(qMin<qint64>(remaining, pending.size()));
        if (step != Step::Done && remaining == 0) {
            step = Step::Done;
            current = Complete;
        }
        return;
    case Step::CloseBody:
        remaining = pending.size();
        appendBody(pending.size());
        return;
    case Step::ChunkSize: {
        if (!takeLine(&line)) {
            if (pending.size() > maxChunkLine)
                fail(Malformed);
            return;
        }
        const qsizetype extension = line.indexOf(';');
        const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = digits.size() <= 15 && !digits.isEmpty();
        for (const char c : digits)
            ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!ok) {
            fail(Malformed);
            return;
        }
        remaining = digits.toLongLong(nullptr, 16);
        if (remaining == 0)
            step = Step::Trailer;
        else if (received.size() + remaining > limit)
            fail(TooLong);
        else
            step = Step::ChunkData;
        return;
    }
    case Step::ChunkData:
        appendBody(qMin<qint64>(remaining, pending.size()));
        if (step != Step::Done && remaining == 0)
            step = Step::ChunkEnd;
        return;
    case Step::ChunkEnd:
        if (takeLine(&line)) {
            if (line.isEmpty())
                step = Step::ChunkSize;
            else
                fail(Malformed);
        } else if (pending.size() > 2) {
            fail(Malformed);
        }
        return;
    case Step::Trailer:
        while (takeLine(&line)) {
            if (headBytes > MaxHeadBytes) {
                fail(TooLong);
                return;
            }
            if (line.isEmpty()) {
                step = Step::Done;
                current = Complete;
                return;
            }
        }
        if (headBytes + pending.size() > MaxHeadBytes)
            fail(TooLong);
        return;
    case Step::Head:
    case Step::Done:
        return;
    }
}

void CHttpAnswerReader::appendBody(qsizetype count)
{
    if (received.size() + count > limit) {
        fail(TooLong);
        return;
    }
    received.append(pending.constData(), count);
    pending.remove(0, count);
    remaining -= count;
}

CHttpAnswerReader::State CHttpAnswerReader::fail(State why)
{
    current = why;
    step = Step::Done;
    pending.clear();
    received.clear();
    return current;
}
