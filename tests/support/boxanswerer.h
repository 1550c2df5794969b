#ifndef BOXANSWERER_H
#define BOXANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

// Answers every message box that opens while it lives with one button (or
// rejects it where the box has no such button), counting them and keeping
// the buttons the last one offered.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer);

    int count = 0;
    QMessageBox::StandardButtons buttons;

private:
    QMessageBox::StandardButton answer;
    QPointer<QMessageBox> last;
    QTimer timer;
};

#endif // BOXANSWERER_H
