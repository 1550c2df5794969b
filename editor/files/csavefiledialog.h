#ifndef CSAVEFILEDIALOG_H
#define CSAVEFILEDIALOG_H

#include <QByteArray>
#include <QString>

class QWidget;

// The save dialog of both editors. It proposes a time-stamped name in the
// folder of the last save, or before the first one in the user's pictures
// folder (else home), and hands back a name whose suffix says what will be
// written: a name without an image suffix gets the chosen filter's.
class CSaveFileDialog
{
public:
    // The chosen name; an empty string when the user cancelled. `filter`
    // lists name filters such as "PNG (*.png)", the first one chosen first.
    static QString getSaveFileName(QWidget *parent, const QString &caption,
                                   const QString &lastFolder, const QString &filter);
    static QString proposedFolder(const QString &lastFolder);
};

#endif // CSAVEFILEDIALOG_H
