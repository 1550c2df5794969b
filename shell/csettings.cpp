#include "csettings.h"

#include "cversioncheck.h"
#include "settings/cstoredsettings.h"
#include "ui/cwindowplacement.h"
#include "ui/titlebarwidth.h"
#include "ui_csettings.h"
#include "upload/caccountkey.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSettings>
#include <QSpacerItem>

namespace {

// The buttons of each numbered choice, in the order of their stored numbers.
QList<QAbstractButton *> clipboardButtons(const Ui_CSettings &ui)
{
    return {ui.rbDirectLink, ui.rbBBLink, ui.rbShortLink, ui.rbBlogLink, ui.rbTeplateLink};
}

QList<QAbstractButton *> cornerButtons(const Ui_CSettings &ui)
{
    return {ui.rbLeftTop, ui.rbLeftBottom, ui.rbRightTop, ui.rbRightBottom};
}

QList<QAbstractButton *> typeButtons(const Ui_CSettings &ui)
{
    return {ui.rbWatermarkText, ui.rbWatermarkPicture, ui.rbWatermarkDateTime};
}

// Checks the button numbered value; any other value leaves the form's choice.
bool checkNumbered(const QList<QAbstractButton *> &buttons, int value)
{
    if (value < 0 || value >= buttons.size())
        return false;
    buttons.at(value)->setChecked(true);
    return true;
}

// Writes the number of the checked button; with none checked the stored
// value stays.
void writeNumbered(QSettings &settings, const QString &key, const QList<QAbstractButton *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked())
            settings.setValue(key, i);
    }
}

} // namespace

CSettings::CSettings(QWidget *parent)
    : QDialog(parent), ui(new Ui_CSettings), turboClicks(0), turboMode(1), versionClient(nullptr)
{
    ui->setupUi(this);
    // The account key is a secret: never shown in the clear.
    ui->leUserKey->setEchoMode(QLineEdit::Password);
    loadSettings();
    version = QStringLiteral("3.0");
    setWindowTitle(QStringLiteral("Quorvane v(") + version + QStringLiteral(")"));
}

CSettings::~CSettings()
{
    delete ui;
}

void CSettings::loadSettings()
{
    const std::unique_ptr<QSettings> settings = CStoredSettings::open();

    ui->rbSingleMode->setChecked(
        CStoredSettings::value(*settings, CStoredSettings::EditorMode).toBool());

    if (CStoredSettings::value(*settings, CStoredSettings::OutputPixmapFormat).toString() ==
        QLatin1String("png"))
        ui->rbPNG->setChecked(true);
    else
        ui->rbJPG->setChecked(true);

    ui->PixmapQuality->setSliderPosition(
        CStoredSettings::value(*settings, CStoredSettings::OutputPixmapQuality).toInt());
    on_PixmapQuality_sliderMoved(ui->PixmapQuality->sliderPosition());

    ui->cbAutoOpenBrowser->setChecked(
        CStoredSettings::value(*settings, CStoredSettings::AutoOpenBrowser).toBool());

    turboClicks = CStoredSettings::value(*settings, CStoredSettings::Turbo).toLongLong();
    turboMode = CStoredSettings::value(*settings, CStoredSettings::TurboMode).toInt();
    showTurboMode();

    ui->leUserKey->setText(CAccountKey::read());
    if (CAccountKey::sessionOnly()) {
        auto *note = new QLabel(
            tr("No secret store is available: the key is kept only until the program ends."),
            ui->groupBox_3);
        note->setObjectName(QStringLiteral("labelKeyStoreNote"));
        note->setWordWrap(true);
        ui->verticalLayout_7->addWidget(note);
    }

    ui->spinBoxDelay->setValue(
        CStoredSettings::value(*settings, CStoredSettings::ScreenshotDelayInterval).toInt());

    CWindowPlacement::restore(
        this, CStoredSettings::value(*settings, CStoredSettings::SettingsDialogPosition).toPoint());

    checkNumbered(clipboardButtons(*ui),
                  CStoredSettings::value(*settings, CStoredSettings::ClipboardContent).toInt());

    ui->teTemplate->setPlainText(
        CStoredSettings::value(*settings, CStoredSettings::LinkTemplate).toString());

    ui->cbWatermark->setChecked(
        CStoredSettings::value(*settings, CStoredSettings::UseWatermark).toBool());
    on_cbWatermark_clicked();

    checkNumbered(cornerButtons(*ui),
                  CStoredSettings::value(*settings, CStoredSettings::WatermarkPosition).toInt());

    if (checkNumbered(typeButtons(*ui),
                      CStoredSettings::value(*settings, CStoredSettings::WatermarkType).toInt()))
        updateWatermarkControls();

    ui->EditFile->setText(
        CStoredSettings::value(*settings, CStoredSettings::WatermarkPictureFile).toString());
    ui->EditWatermarkText->setText(
        CStoredSettings::value(*settings, CStoredSettings::WatermarkText).toString());
}

void CSettings::saveSettings()
{
    QCoreApplication::setOrganizationName(CStoredSettings::Organisation);
    QCoreApplication::setOrganizationDomain(QStringLiteral("127.0.0.1:8466"));
    QCoreApplication::setApplicationName(CStoredSettings::Application);

    const std::unique_ptr<QSettings> settings = CStoredSettings::open();
    settings->setValue(CStoredSettings::EditorMode, ui->rbSingleMode->isChecked());
    settings->setValue(CStoredSettings::OutputPixmapFormat,
                       ui->rbPNG->isChecked() ? QStringLiteral("png") : QStringLiteral("jpeg"));
    settings->setValue(CStoredSettings::OutputPixmapQuality, ui->PixmapQuality->value());
    settings->setValue(CStoredSettings::SettingsDialogPosition, CWindowPlacement::position(this));
    settings->setValue(CStoredSettings::Turbo, turboClicks);
    settings->setValue(CStoredSettings::TurboMode, turboMode);
    settings->setValue(CStoredSettings::AutoOpenBrowser, ui->cbAutoOpenBrowser->isChecked());
    CAccountKey::write(ui->leUserKey->text());
    // A text still being typed (an empty box) is settled first, so the box
    // shows the value that is stored.
    ui->spinBoxDelay->interpretText();
    settings->setValue(CStoredSettings::ScreenshotDelayInterval, ui->spinBoxDelay->value());

    writeNumbered(*settings, CStoredSettings::ClipboardContent, clipboardButtons(*ui));

    settings->setValue(CStoredSettings::LinkTemplate, ui->teTemplate->document()->toPlainText());
    settings->setValue(CStoredSettings::UseWatermark, ui->cbWatermark->isChecked());

    writeNumbered(*settings, CStoredSettings::WatermarkPosition, cornerButtons(*ui));
    writeNumbered(*settings, CStoredSettings::WatermarkType, typeButtons(*ui));

    settings->setValue(CStoredSettings::WatermarkPictureFile, ui->EditFile->text());
    settings->setValue(CStoredSettings::WatermarkText, ui->EditWatermarkText->text());
}

void CSettings::updateWatermarkControls()
{
    ui->EditWatermarkText->setEnabled(ui->rbWatermarkText->isChecked());
    const bool picture = ui->rbWatermarkPicture->isChecked();
    ui->labelFile->setEnabled(picture);
    ui->EditFile->setEnabled(picture);
    ui->btnBrowse->setEnabled(picture);
}

void CSettings::on_PixmapQuality_sliderMoved(int position)
{
    ui->labelQuality->setText(tr("Quality") + QLatin1Char(' ') + QString::number(position + 10) +
                              QLatin1Char('%'));
}

void CSettings::on_PixmapQuality_valueChanged(int value)
{
    on_PixmapQuality_sliderMoved(value);
}

void CSettings::on_rbWatermarkDateTime_clicked()
{
    updateWatermarkControls();
}

void CSettings::on_btnBrowse_clicked()
{
    ui->EditFile->setText(QFileDialog::getOpenFileName(
        this, tr("Select Watermark picture"), QString(), tr("Image Files (*.png *.jpg *.bmp)")));
}

void CSettings::on_rbWatermarkPicture_clicked()
{
    updateWatermarkControls();
}

void CSettings::on_rbWatermarkText_clicked()
{
    updateWatermarkControls();
}

void CSettings::on_cbWatermark_clicked()
{
    const bool on = ui->cbWatermark->isChecked();
    ui->gbWatermarkPosition->setEnabled(on);
    ui->gbWaretmarkType->setEnabled(on);
}

void CSettings::on_btnUpdates_clicked()
{
    versionClient = new CVersionCheck(this);
    connect(versionClient, &CVersionCheck::done, this, &CSettings::ReceivedVersion);
    versionClient->start(CVersionCheck::hostAddress());
}

void CSettings::on_btnTurbo_clicked()
{
    ++turboClicks;
    if (++turboMode > 3)
        turboMode = 1;
    showTurboMode();
}

void CSettings::on_btnCancel_clicked()
{
    close();
}

void CSettings::on_btnApply_clicked()
{
    saveSettings();
    close();
}

void CSettings::ReceivedVersion()
{
    // The answer comes from the network: shown as text, never as markup. The
    // box belongs to this application-modal dialog: a parentless one beside it
    // takes keys but not the mouse.
    QMessageBox box(QMessageBox::Information, QObject::tr("Your Quorvane version ") + version,
                    versionClient->answer(), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    // The box fits itself to its text and buttons only: a strut across its
    // grid keeps it wide enough for the window manager to show the title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(&box), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

void CSettings::showTurboMode()
{
    if (turboMode == 3)
        ui->btnTurbo->setText(QStringLiteral("3x(unstable)"));
    else
        ui->btnTurbo->setText(QString::number(turboMode) + QStringLiteral("x Turbo"));
}
