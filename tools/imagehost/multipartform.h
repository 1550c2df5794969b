#ifndef MULTIPARTFORM_H
#define MULTIPARTFORM_H

#include <optional>
#include <QByteArray>
#include <QList>

// The parts of a multipart/form-data body.
class MultipartForm
{
public:
    struct Part
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray data;
    };

    // The boundary named by a Content-Type value, or empty when it names none
    // or is not a form.
    static QByteArray BoundaryOf(const QByteArray &contentType);
    // Nothing when the body is not a well-formed form with that boundary.
    static std::optional<QList<Part>> Parse(const QByteArray &body, const QByteArray &boundary);
};

#endif // MULTIPARTFORM_H
