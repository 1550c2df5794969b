#ifndef BADGES_H
#define BADGES_H

class QPainter;

enum class Badge
{
    Bug,
    Ok,
    Question,
    Wtf,
    Blonde,
    Counter,
    Cancel,
    LeftMouse,
    RightMouse
};

// The arrow badges, drawn in a 48 x 48 box. The editor strokes its circle of
// radius 24 around them, so the picture keeps inside a radius of 22.
void drawBadge(QPainter &painter, Badge badge);

// The badge's symbol alone, centred on (24, 24) within a radius of about 18.
// compact chooses a bolder form for the small tool icons.
void drawBadgeSymbol(QPainter &painter, Badge badge, bool compact);

#endif // BADGES_H
