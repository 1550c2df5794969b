#ifndef CDIALOGTEXTEDITOR_H
#define CDIALOGTEXTEDITOR_H

#include <functional>
#include <QDialog>
#include <QFont>

class QShowEvent;
class Ui_CDialogTextEditor;

// The modal dialog in which a text object's text is typed and its font picked.
class CDialogTextEditor : public QDialog
{
    Q_OBJECT
public:
    // Asks the user for a font, starting from initial; sets *ok to whether
    // one was confirmed. Replaceable so that tests need no modal font dialog.
    using FontChooser = std::function<QFont(bool *ok, const QFont &initial, QWidget *parent)>;
    static FontChooser fontChooser;

    explicit CDialogTextEditor(QWidget *parent);
    ~CDialogTextEditor() override;

    void SetText(const QString &text);
    QString GetText() const;
    void SetFont(const QFont &font);
    QFont GetFont() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnFont_clicked();

private:
    Ui_CDialogTextEditor *ui;
};

#endif // CDIALOGTEXTEDITOR_H
