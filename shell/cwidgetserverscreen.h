#ifndef CWIDGETSERVERSCREEN_H
#define CWIDGETSERVERSCREEN_H

#include <QWidget>

// An empty placeholder box of the side panel, drawn as a two-tone frame.
class CWidgetServerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetServerScreen(QWidget *parent = nullptr);
    ~CWidgetServerScreen() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // CWIDGETSERVERSCREEN_H
