#ifndef TITLEBARWIDTH_H
#define TITLEBARWIDTH_H

class QWidget;

// The least width at which a window manager shows a window's whole title.
// The window manager's own font is unknown to the program: the title is
// measured in a common title-bar font, the window's font made bold and at
// least 11 points, beside room for the window icon, three title-bar buttons
// and the frame's padding. This errs on the wide side.
int titleBarWidth(const QWidget *window);

#endif // TITLEBARWIDTH_H
