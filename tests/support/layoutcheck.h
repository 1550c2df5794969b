#ifndef LAYOUTCHECK_H
#define LAYOUTCHECK_H

#include <QStringList>

#include <memory>

class QTabBar;
class QTranslator;
class QWidget;

// Finds what a dialog shows only in part at its current size and font.
class LayoutCheck
{
public:
    // The program's translation for a locale name ("de_DE"), installed until
    // the result goes; none for "en", which is the source language.
    static std::unique_ptr<QTranslator> installLanguage(const QString &locale);

    // Every shown caption-bearing widget below root (label, button, group
    // box, spin box, line edit) that is smaller than it needs or reaches
    // out of its parent, named with its text.
    static QStringList cutWidgets(const QWidget *root);
    // Every tab whose title the bar shows only in part: elided, reaching
    // out of the bar, or behind scroll arrows.
    static QStringList cutTabs(const QTabBar *bar);

    // The least width at which a window manager shows the window's whole
    // title: the title in the bold application font beside the window icon
    // and three title-bar buttons, each about a line high.
    static int titleBarWidth(const QWidget *window);
};

#endif // LAYOUTCHECK_H
