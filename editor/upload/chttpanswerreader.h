#ifndef CHTTPANSWERREADER_H
#define CHTTPANSWERREADER_H

#include <QByteArray>

// Reads an HTTP/1.1 answer from the bytes as they arrive, counting the body
// however it is framed (a length, chunks, or the end of the connection), so
// that no framing lets an answer grow past the limit. A framing that can be
// read two ways (lengths that differ, a length beside chunks, an encoding it
// cannot undo) is refused rather than guessed at.
class CHttpAnswerReader
{
public:
    enum State
    {
        // More bytes are needed.
        Reading,
        // The status line and the fields are in; the body is still coming.
        HeadRead,
        Complete,
        TooLong,
        Malformed
    };

    explicit CHttpAnswerReader(qint64 maxBodyBytes);

    // Takes the next bytes of the connection; returns the state after them.
    // Bytes after a complete answer are ignored.
    State feed(const QByteArray &bytes);
    // The peer closed the connection: the end of an answer framed by it,
    // else an answer broken off (Malformed).
    State finish();

    State state() const { return current; }
    // The status line and the fields are in (and stay known after a
    // later failure).
    bool headRead() const { return headDone; }
    int status() const { return code; }
    QByteArray reason() const { return phrase; }
    QByteArray body() const { return received; }
    // Whether the connection ended before the answer did.
    bool brokenOff() const { return cutShort; }

    // The most that the status line and fields (and a chunked body's
    // trailer) may take, interim answers included.
    static constexpr qint64 MaxHeadBytes = 64 * 1024;

private:
    enum class Framing
    {
        Length,
        Chunked,
        UntilClose
    };
    enum class Step
    {
        Head,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
        CloseBody,
        Done
    };

    bool takeLine(QByteArray *line);
    bool readHead();
    bool readStatusLine(const QByteArray &line);
    bool takeField(const QByteArray &line);
    bool settleFraming();
    void readBody();
    void appendBody(qsizetype count);
    State fail(State why);

    const qint64 limit;
    QByteArray pending;
    QByteArray received;
    QByteArray phrase;
    qint64 headBytes = 0;
    qint64 remaining = 0;
    qint64 length = -1;
    int code = 0;
    int encodings = 0;
    bool chunked = false;
    bool statusSeen = false;
    bool headDone = false;
    bool cutShort = false;
    Framing framing = Framing::UntilClose;
    Step step = Step::Head;
    State current = Reading;
};

#endif // CHTTPANSWERREADER_H
