#ifndef TITLEBARWIDTH_H
#define TITLEBARWIDTH_H

class QWidget;

// The least width at which a window manager shows a window's whole title:
// the title in the window's font made bold, as title bars mostly draw it,
// beside the window icon and three title-bar buttons. The window manager's
// own font is unknown to the program; this errs on the wide side.
int titleBarWidth(const QWidget *window);

#endif // TITLEBARWIDTH_H
