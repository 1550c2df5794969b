#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

ModalDriver::ModalDriver(Answer answer, int timeoutMs)
    : m_answer(std::move(answer)), m_remainingPolls(timeoutMs / 10)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        if (--m_remainingPolls <= 0)
            m_timer.stop();
        return;
    }
    m_timer.stop();
    m_seen = true;
    m_class = QString::fromLatin1(modal->metaObject()->className());
    m_answer(modal);
}

ModalDriver::Answer ModalDriver::accept()
{
    return [](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->accept();
    };
}

ModalDriver::Answer ModalDriver::reject()
{
    return [](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    };
}

ModalDriver::Answer ModalDriver::chooseFile(const QString &path)
{
    return [path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        dialog->selectFile(path);
        // Right after it opened in the folder it last showed, the dialog may
        // clear the name selectFile gave it; the name field decides the answer.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}
