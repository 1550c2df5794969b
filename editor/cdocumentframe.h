#ifndef CDOCUMENTFRAME_H
#define CDOCUMENTFRAME_H

#include <QSize>

class QPainter;

// The lines around a document's picture, which shows at (1, 1) inside them:
// what the document view paints and what the blurs see under the picture.
class CDocumentFrame
{
public:
    static void draw(QPainter *painter, QSize canvas);
};

#endif // CDOCUMENTFRAME_H
