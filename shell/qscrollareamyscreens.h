#ifndef QSCROLLAREAMYSCREENS_H
#define QSCROLLAREAMYSCREENS_H

#include <QList>
#include <QScrollArea>

class CWidgetServerScreen;
class QFrame;
class QVBoxLayout;

// The narrow side panel of the main window: a column of empty placeholder
// boxes, rebuilt at every show.
class QScrollAreaMyScreens : public QScrollArea
{
    Q_OBJECT
public:
    explicit QScrollAreaMyScreens(QWidget *parent = nullptr);
    ~QScrollAreaMyScreens() override;

    void ReloadScreens();

    // Read-only access for the program's own tests.
    int boxCount() const { return boxes->size(); }
    QFrame *innerFrame() const { return frame; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<CWidgetServerScreen *> *boxes;
    QVBoxLayout *boxLayout;
    QFrame *frame;
};

#endif // QSCROLLAREAMYSCREENS_H
