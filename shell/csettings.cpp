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

QSettings *openSettings()
{
    return new QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
}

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
    QScopedPointer<QSettings> settings(openSettings());

    ui->rbSingleMode->setChecked(
        CStoredSettings::value(*settings, QStringLiteral("EditorMode")).toBool());

    if (CStoredSettings::value(*settings, QStringLiteral("OutputPixmapFormat")).toString() ==
        QLatin1String("png"))
        ui->rbPNG->setChecked(true);
    else
        ui->rbJPG->setChecked(true);

    ui->PixmapQuality->setSliderPosition(
        CStoredSettings::value(*settings, QStringLiteral("OutputPixmapQuality")).toInt());
    on_PixmapQuality_sliderMoved(ui->PixmapQuality->sliderPosition());

    ui->cbAutoOpenBrowser->setChecked(
        CStoredSettings::value(*settings, QStringLiteral("cbAutoOpenBrowser")).toBool());

    turboClicks = CStoredSettings::value(*settings, QStringLiteral("Turbo")).toLongLong();
    turboMode = CStoredSettings::value(*settings, QStringLiteral("TurboMode")).toInt();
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
        CStoredSettings::value(*settings, QStringLiteral("ScreenshotDelayInterval")).toInt());

    CWindowPlacement::restore(
        this,
        CStoredSettings::value(*settings, QStringLiteral("SettingsDialogPosition")).toPoint());

    checkNumbered(clipboardButtons(*ui),
                  CStoredSettings::value(*settings, QStringLiteral("ClipboardContent")).toInt());

    ui->teTemplate->setPlainText(
        CStoredSettings::value(*settings, QStringLiteral("Template1")).toString());

    ui->cbWatermark->setChecked(
        CStoredSettings::value(*settings, QStringLiteral("UseWatermark")).toBool());
    on_cbWatermark_clicked();

    checkNumbered(cornerButtons(*ui),
                  CStoredSettings::value(*settings, QStringLiteral("WatermarkPosition")).toInt());

    if (checkNumbered(typeButtons(*ui),
                      CStoredSettings::value(*settings, QStringLiteral("WatermarkType")).toInt()))
        updateWatermarkControls();

    ui->EditFile->setText(
        CStoredSettings::value(*settings, QStringLiteral("WatermarkPictureFile")).toString());
    ui->EditWatermarkText->setText(
        CStoredSettings::value(*settings, QStringLiteral("WatermarkText")).toString());
}

void CSettings::saveSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Olvenmark Works"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("127.0.0.1:8466"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));

    QScopedPointer<QSettings> settings(openSettings());
    settings->setValue(QStringLiteral("EditorMode"), ui->rbSingleMode->isChecked());
    settings->setValue(QStringLiteral("OutputPixmapFormat"),
                       ui->rbPNG->isChecked() ? QStringLiteral("png") : QStringLiteral("jpeg"));
    settings->setValue(QStringLiteral("OutputPixmapQuality"), ui->PixmapQuality->value());
    settings->setValue(QStringLiteral("SettingsDialogPosition"), CWindowPlacement::position(this));
    settings->setValue(QStringLiteral("Turbo"), turboClicks);
    settings->setValue(QStringLiteral("TurboMode"), turboMode);
    settings->setValue(QStringLiteral("cbAutoOpenBrowser"), ui->cbAutoOpenBrowser->isChecked());
    CAccountKey::write(ui->leUserKey->text());
    // A text still being typed (an empty box) is settled first, so the box
    // shows the value that is stored.
    ui->spinBoxDelay->interpretText();
    settings->setValue(QStringLiteral("ScreenshotDelayInterval"), ui->spinBoxDelay->value());

    writeNumbered(*settings, QStringLiteral("ClipboardContent"), clipboardButtons(*ui));

    settings->setValue(QStringLiteral("Template1"), ui->teTemplate->document()->toPlainText());
    settings->setValue(QStringLiteral("UseWatermark"), ui->cbWatermark->isChecked());

    writeNumbered(*settings, QStringLiteral("WatermarkPosition"), cornerButtons(*ui));
    writeNumbered(*settings, QStringLiteral("WatermarkType"), typeButtons(*ui));

    settings->setValue(QStringLiteral("WatermarkPictureFile"), ui->EditFile->text());
    settings->setValue(QStringLiteral("WatermarkText"), ui->EditWatermarkText->text());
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
