#ifndef STAMPS_H
#define STAMPS_H

class QPainter;

// The five "Boxing" stamps, each drawn in its own pixel size on a transparent
// background.
void drawStampGlove(QPainter &painter);    // 64 x 64
void drawStampPow(QPainter &painter);      // 128 x 128
void drawStampKnockOut(QPainter &painter); // 256 x 256
void drawStampRing(QPainter &painter);     // 1024 x 800
void drawStampPunch(QPainter &painter);    // 1024 x 800

#endif // STAMPS_H
