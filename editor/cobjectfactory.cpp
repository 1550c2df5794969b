#include "cobjectfactory.h"

#include "objects/cvectorpen.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsimplesizableline.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizablecrop.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "objects/cvectroslingshot.h"
#include "settings/cstoredsettings.h"

#include <QColor>
#include <QFont>
#include <QSettings>

CObjectFactory::CObjectFactory(const QSettings *settings) : settings(settings) {}

int CObjectFactory::badge(DrawTools tool)
{
    switch (tool) {
    case dtArrowBug:
        return daBug;
    case dtArrowOk:
        return daOk;
    case dtArrowQuestion:
        return daQuestion;
    case dtArrowWtf:
        return daWtf;
    case dtArrowBlonde:
        return daBlonde;
    case dtArrowCancel:
        return daCancel;
    case dtArrowLeftMouse:
        return daLeftMouse;
    case dtArrowRightMouse:
        return daRightMouse;
    case dtArrowCounter:
        return daCounter;
    default:
        return daNone;
    }
}

QFont CObjectFactory::defaultFont() const
{
    return CStoredSettings::value(*settings, CStoredSettings::DefaultFont).value<QFont>();
}

CVectorObject *CObjectFactory::create(DrawTools tool, QPointF point,
                                      const QList<CVectorObject *> &existing) const
{
    const QColor color =
        CStoredSettings::value(*settings, CStoredSettings::DefaultPenColor).value<QColor>();
    const int width = CStoredSettings::value(*settings, CStoredSettings::DefaultPenWidth).toInt();
    switch (tool) {
    case dtPen:
        return new CVectorPen(width, color);
    case dtEllipse:
        return new CVectorSizableEllipse(point, width, color);
    case dtRectangle:
        return new CVectorSizableRectangle(point, width, color);
    case dtLine:
        return new CVectorSimpleSizableLine(point, width, color);
    case dtArrow:
    case dtArrowBug:
    case dtArrowOk:
    case dtArrowQuestion:
    case dtArrowWtf:
    case dtArrowBlonde:
    case dtArrowCancel:
    case dtArrowLeftMouse:
    case dtArrowRightMouse:
        return new CVectorSimpleSizableArrow(point, width, color, badge(tool), 1);
    case dtArrowCounter: {
        // Never renumbered: after a deletion the next number still follows
        // the largest one left.
        int highest = 0;
        for (CVectorObject *object : existing) {
            if (object->addon != daCounter)
                continue;
            if (auto *arrow = dynamic_cast<CVectorSimpleSizable *>(object))
                highest = qMax(highest, arrow->number);
        }
        return new CVectorSimpleSizableArrow(point, width, color, daCounter, highest + 1);
    }
    case dtCrop:
        return new CVectorSizableCrop(point);
    case dtSlingshot:
        return new CVectroSlingshot(point);
    case dtBlur:
        return new CVectorSizableBlur(point, 1, Qt::gray);
    default:
        return nullptr;
    }
}

CVectorText *CObjectFactory::createText(const QFont &font, QPointF point, const QString &text) const
{
    const QColor color =
        CStoredSettings::value(*settings, CStoredSettings::DefaultPenColor).value<QColor>();
    const int width = CStoredSettings::value(*settings, CStoredSettings::DefaultPenWidth).toInt();
    auto *created = new CVectorText(font, point, text, width, color);
    created->state = osIdle;
    return created;
}

CVectorWatermark *CObjectFactory::createWatermark() const
{
    if (!CStoredSettings::value(*settings, CStoredSettings::UseWatermark).toBool())
        return nullptr;
    const int position =
        CStoredSettings::value(*settings, CStoredSettings::WatermarkPosition).toInt();
    // Only a starting anchor in the canvas's first 120 x 140 picture: every
    // paint moves the watermark to its corner of the current picture.
    QPoint corner(0, 0);
    switch (position) {
    case 1:
        corner = QPoint(0, 139);
        break;
    case 2:
        corner = QPoint(119, 0);
        break;
    case 3:
        corner = QPoint(119, 139);
        break;
    default:
        break;
    }
    const QString text =
        CStoredSettings::value(*settings, CStoredSettings::WatermarkText).toString();
    const QString file =
        CStoredSettings::value(*settings, CStoredSettings::WatermarkPictureFile).toString();
    const int kind = CStoredSettings::value(*settings, CStoredSettings::WatermarkType).toInt();
    return new CVectorWatermark(position, corner.x(), corner.y(), text, file, kind);
}
