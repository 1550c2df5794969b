#include "boxanswerer.h"

#include <QAbstractButton>
#include <QApplication>

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : answer(answer)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == last)
            return;
        last = box;
        ++count;
        buttons = box->standardButtons();
        if (QAbstractButton *button = box->button(this->answer))
            button->click();
        else
            box->reject();
    });
    timer.start();
}
