#include "cdialogtexteditor.h"

#include "settings/cstoredsettings.h"
#include "ui_cdialogtexteditor.h"

#include <QFontDialog>
#include <QSettings>

namespace {
QFont readDefaultFont()
{
    return CStoredSettings::value(*CStoredSettings::open(), CStoredSettings::DefaultFont)
        .value<QFont>();
}
} // namespace

CDialogTextEditor::FontChooser CDialogTextEditor::fontChooser = [](bool *ok, const QFont &initial,
                                                                   QWidget *parent) {
    return QFontDialog::getFont(ok, initial, parent);
};

CDialogTextEditor::CDialogTextEditor(QWidget *parent)
    : QDialog(parent), ui(new Ui_CDialogTextEditor)
{
    ui->setupUi(this);
    ui->newTextEdit->setFont(readDefaultFont());
}

CDialogTextEditor::~CDialogTextEditor()
{
    delete ui;
}

void CDialogTextEditor::SetText(const QString &text)
{
    ui->newTextEdit->setPlainText(text);
}

QString CDialogTextEditor::GetText() const
{
    return ui->newTextEdit->document()->toPlainText();
}

void CDialogTextEditor::SetFont(const QFont &font)
{
    ui->newTextEdit->setFont(font);
}

QFont CDialogTextEditor::GetFont() const
{
    return ui->newTextEdit->font();
}

void CDialogTextEditor::showEvent(QShowEvent *)
{
    // Every run starts with the cursor in the text, even after a font pick.
    ui->newTextEdit->setFocus(Qt::OtherFocusReason);
}

void CDialogTextEditor::on_btnFont_clicked()
{
    bool ok = false;
    const QFont initial = readDefaultFont();
    const QFont font = fontChooser(&ok, initial, this);
    if (ok) {
        // Stored at once, so the pick survives a cancelled text dialog.
        CStoredSettings::open()->setValue(CStoredSettings::DefaultFont, font);
    }
    // A cancelled pick puts the stored default back on the field.
    ui->newTextEdit->setFont(ok ? font : initial);
}
