#ifndef CONTEXTMARKER_H
#define CONTEXTMARKER_H

#include <QByteArray>
#include <QTranslator>

// Marks every text looked up under one translation context as "<text>", so
// a text fetched under another context shows up unmarked.
class ContextMarker : public QTranslator
{
public:
    explicit ContextMarker(const char *context) : m_context(context) {}

    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        if (m_context != context)
            return QString();
        return QLatin1String("<") + QLatin1String(sourceText) + QLatin1String(">");
    }
    bool isEmpty() const override { return false; }

private:
    QByteArray m_context;
};

#endif // CONTEXTMARKER_H
