#ifndef MODALDRIVER_H
#define MODALDRIVER_H

#include <functional>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Answers the next modal dialog the code under test opens, so that a test
// never blocks on exec(). Polls for QApplication::activeModalWidget() and
// hands it to the answer once; if no dialog appears within the time limit
// the driver records that (seen() stays false) and stops polling.
//
//     ModalDriver driver([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
//     canvas.ApplyTool(dtPicture);        // opens and is answered
//     QVERIFY(driver.seen());
class ModalDriver : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalDriver(Answer answer, int timeoutMs = 5000);

    bool seen() const { return m_seen; }
    // Class name of the dialog that was answered.
    QString dialogClass() const { return m_class; }

    // Common answers.
    static Answer accept();
    static Answer reject();
    // Types name into a QFileDialog and accepts it.
    static Answer chooseFile(const QString &path);

private:
    void poll();

    Answer m_answer;
    QTimer m_timer;
    int m_remainingPolls;
    bool m_seen = false;
    QString m_class;
};

#endif // MODALDRIVER_H
