#ifndef CNEWFILE_H
#define CNEWFILE_H

#include <QDialog>

class QSpinBox;

// Asks for the size of a blank image; the caller reads the spin boxes after
// an accepted exec().
class CNewFile : public QDialog
{
    Q_OBJECT
public:
    explicit CNewFile(QWidget *parent = nullptr);
    ~CNewFile() override;

    QSpinBox *spinBoxWidth;
    QSpinBox *spinBoxHeight;
};

#endif // CNEWFILE_H
