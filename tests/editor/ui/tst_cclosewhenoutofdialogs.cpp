#include "ui/cclosewhenoutofdialogs.h"

#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtTest>

// A window deleted on close, closed from inside a dialog's event loop: it
// must outlive every dialog running then, and go once they have returned.
class tst_CCloseWhenOutOfDialogs : public QObject
{
    Q_OBJECT
private slots:
    void closesOnlyOnceTheDialogsReturned_data();
    void closesOnlyOnceTheDialogsReturned();
    void closesAtOnceWithNoDialogRunning();
    void windowClosedMeanwhileIsLeftAlone();
};

void tst_CCloseWhenOutOfDialogs::closesOnlyOnceTheDialogsReturned_data()
{
    QTest::addColumn<bool>("childOfWindow");
    QTest::addColumn<int>("depth"); // dialogs open one inside the other
    QTest::newRow("a dialog of the window") << true << 1;
    QTest::newRow("a dialog of the window opened from another") << true << 2;
    QTest::newRow("a dialog of its own") << false << 1;
}

void tst_CCloseWhenOutOfDialogs::closesOnlyOnceTheDialogsReturned()
{
    QFETCH(bool, childOfWindow);
    QFETCH(int, depth);

    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QPointer<QWidget> guard(window);
    const int level = QThread::currentThread()->loopLevel();

    bool aliveInDialogs = true;
    int returned = 0;
    std::function<void(int)> open = [&](int remaining) {
        QDialog dialog(childOfWindow ? window : nullptr);
        QTimer::singleShot(0, &dialog, [&] {
            if (remaining > 1) {
                open(remaining - 1);
            } else {
                // The report comes while the innermost dialog runs.
                CCloseWhenOutOfDialogs::close(window, level);
            }
            // The loops turn a while: nothing of the window may go.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 200) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            aliveInDialogs = aliveInDialogs && !guard.isNull() && window->isVisible();
            dialog.accept();
        });
        dialog.exec();
        ++returned;
    };
    open(depth);

    QCOMPARE(returned, depth);
    QVERIFY2(aliveInDialogs, "the window went inside a dialog's loop");
    QTRY_VERIFY(guard.isNull());
}

void tst_CCloseWhenOutOfDialogs::closesAtOnceWithNoDialogRunning()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QPointer<QWidget> guard(window);
    CCloseWhenOutOfDialogs::close(window, QThread::currentThread()->loopLevel());
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(guard.isNull());
}

void tst_CCloseWhenOutOfDialogs::windowClosedMeanwhileIsLeftAlone()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QPointer<QWidget> guard(window);
    const int level = QThread::currentThread()->loopLevel();
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        CCloseWhenOutOfDialogs::close(window, level);
        // The user's own close, still inside the dialog.
        delete window;
        QTimer::singleShot(150, &dialog, &QDialog::accept);
    });
    dialog.exec();
    QTest::qWait(150);
    QVERIFY(guard.isNull());
}

QTEST_MAIN(tst_CCloseWhenOutOfDialogs)
#include "tst_cclosewhenoutofdialogs.moc"
