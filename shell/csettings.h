#ifndef CSETTINGS_H
#define CSETTINGS_H

#include <QDialog>
#include <QString>

class CVersionCheck;
class Ui_CSettings;

// The preferences dialog: loads every value it shows when built and writes
// them all back on "Apply"; also runs the version check.
class CSettings : public QDialog
{
    Q_OBJECT
public:
    explicit CSettings(QWidget *parent = nullptr);
    ~CSettings() override;

    void loadSettings();
    void saveSettings();
    void updateWatermarkControls();

private slots:
    void on_PixmapQuality_sliderMoved(int position);
    // Clicks on the groove, keys and the wheel move no slider handle by drag.
    void on_PixmapQuality_valueChanged(int value);
    void on_rbWatermarkDateTime_clicked();
    void on_btnBrowse_clicked();
    void on_rbWatermarkPicture_clicked();
    void on_rbWatermarkText_clicked();
    void on_cbWatermark_clicked();
    void on_btnUpdates_clicked();
    void on_btnTurbo_clicked();
    void on_btnCancel_clicked();
    void on_btnApply_clicked();
    void ReceivedVersion();

private:
    void showTurboMode();

    Ui_CSettings *ui;
    qint64 turboClicks;
    int turboMode;
    CVersionCheck *versionClient;
    QString version;
};

#endif // CSETTINGS_H
