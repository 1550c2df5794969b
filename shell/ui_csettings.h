#ifndef UI_CSETTINGS_H
#define UI_CSETTINGS_H

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

// The settings dialog's widgets, built on the dialog in one step and
// labelled in a second, so the captions can be set again for a new language.
class Ui_CSettings
{
    // The captions belong to the dialog's context; declared so that lupdate
    // files them there too.
    Q_DECLARE_TR_FUNCTIONS(CSettings)

public:
    QVBoxLayout *verticalLayout;
    QTabWidget *tabWidget;
    QWidget *tab;
    QVBoxLayout *verticalLayout_5;
    QGroupBox *groupBox_7;
    QHBoxLayout *horizontalLayout_2;
    QRadioButton *rbSingleMode;
    QRadioButton *rbExtendedMode;
    QGroupBox *groupBox;
    QVBoxLayout *verticalLayout_2;
    QHBoxLayout *horizontalLayout;
    QRadioButton *rbPNG;
    QButtonGroup *buttonGroup;
    QRadioButton *rbJPG;
    QFrame *frame;
    QVBoxLayout *verticalLayout_3;
    QHBoxLayout *horizontalLayout_6;
    QLabel *labelQuality;
    QHBoxLayout *horizontalLayout_4;
    QLabel *label_4;
    QSlider *PixmapQuality;
    QLabel *label_5;
    QGroupBox *groupBox_4;
    QHBoxLayout *horizontalLayout_5;
    QLabel *label_2;
    QSpinBox *spinBoxDelay;
    QLabel *label_3;
    QSpacerItem *horizontalSpacer;
    QGroupBox *groupBox_2;
    QVBoxLayout *verticalLayout_4;
    QCheckBox *cbAutoOpenBrowser;
    QWidget *tab_2;
    QVBoxLayout *verticalLayout_6;
    QGroupBox *groupBox_5;
    QVBoxLayout *verticalLayout_9;
    QLabel *label_9;
    QGroupBox *groupBox_3;
    QVBoxLayout *verticalLayout_7;
    QLineEdit *leUserKey;
    QSpacerItem *verticalSpacer;
    QWidget *tab_3;
    QVBoxLayout *verticalLayout_8;
    QGroupBox *groupBox_6;
    QVBoxLayout *verticalLayout_10;
    QRadioButton *rbDirectLink;
    QLabel *label_6;
    QRadioButton *rbBBLink;
    QLabel *label_7;
    QRadioButton *rbShortLink;
    QLabel *label_8;
    QRadioButton *rbBlogLink;
    QLabel *label_10;
    QRadioButton *rbTeplateLink;
    QTextEdit *teTemplate;
    QLabel *label;
    QWidget *tab_4;
    QVBoxLayout *verticalLayout_12;
    QCheckBox *cbWatermark;
    QGroupBox *gbWatermarkPosition;
    QHBoxLayout *horizontalLayout_8;
    QVBoxLayout *verticalLayout_13;
    QRadioButton *rbLeftTop;
    QRadioButton *rbLeftBottom;
    QVBoxLayout *verticalLayout_14;
    QRadioButton *rbRightTop;
    QRadioButton *rbRightBottom;
    QGroupBox *gbWaretmarkType;
    QVBoxLayout *verticalLayout_11;
    QRadioButton *rbWatermarkText;
    QLineEdit *EditWatermarkText;
    QRadioButton *rbWatermarkPicture;
    QHBoxLayout *horizontalLayout_7;
    QLabel *labelFile;
    QLineEdit *EditFile;
    QPushButton *btnBrowse;
    QRadioButton *rbWatermarkDateTime;
    QSpacerItem *verticalSpacer_2;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *btnUpdates;
    QPushButton *btnTurbo;
    QPushButton *btnCancel;
    QPushButton *btnApply;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QString::fromUtf8("CSettings"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(365, 391);
        QSizePolicy sizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        sizePolicy.setHorizontalStretch(0);
        sizePolicy.setVerticalStretch(0);
        sizePolicy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
        dialog->setSizePolicy(sizePolicy);
        dialog->setMaximumSize(QSize(365, 391));
        dialog->setBaseSize(QSize(365, 375));
        QIcon icon;
        icon.addFile(QString::fromUtf8(":/images/mainicon32x32.png"), QSize(), QIcon::Normal,
                     QIcon::Off);
        dialog->setWindowIcon(icon);
        dialog->setModal(true);

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QString::fromUtf8("tabWidget"));

        setupScreenshotTab(dialog);
        setupAccountTab();
        setupClipboardTab();
        setupWatermarkTab();

        verticalLayout->addWidget(tabWidget);

        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QString::fromUtf8("horizontalLayout_3"));
        btnUpdates = new QPushButton(dialog);
        btnUpdates->setObjectName(QString::fromUtf8("btnUpdates"));
        horizontalLayout_3->addWidget(btnUpdates);
        btnTurbo = new QPushButton(dialog);
        btnTurbo->setObjectName(QString::fromUtf8("btnTurbo"));
        horizontalLayout_3->addWidget(btnTurbo);
        btnCancel = new QPushButton(dialog);
        btnCancel->setObjectName(QString::fromUtf8("btnCancel"));
        horizontalLayout_3->addWidget(btnCancel);
        btnApply = new QPushButton(dialog);
        btnApply->setObjectName(QString::fromUtf8("btnApply"));
        horizontalLayout_3->addWidget(btnApply);
        verticalLayout->addLayout(horizontalLayout_3);

        retranslateUi(dialog);

        tabWidget->setCurrentIndex(0);

        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(tr("Settings..."));
        groupBox_7->setTitle(tr("Editor mode"));
        rbSingleMode->setText(tr("Lite - single mode"));
        rbExtendedMode->setText(tr("Extended - multi mode"));
        groupBox->setTitle(tr("Screenshot output format"));
        rbPNG->setText(tr("PNG"));
        rbJPG->setText(tr("JPEG"));
        labelQuality->setText(tr("Quality"));
        label_4->setText(tr("low"));
        label_5->setText(tr("high"));
        groupBox_4->setTitle(tr("Screenshot with delay"));
        label_2->setText(tr("Create screenshot after"));
        label_3->setText(tr("seconds"));
        groupBox_2->setTitle(tr("Screenshot preview"));
        cbAutoOpenBrowser->setText(tr("Automatically open screenshot in browser after upload"));
        tabWidget->setTabText(tabWidget->indexOf(tab), tr("Screenshot settings"));
        groupBox_5->setTitle(tr("Description"));
        label_9->setText(
            tr("<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
               "p, li { white-space: pre-wrap; }\n"
               "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; "
               "font-weight:400; font-style:normal;\">\n"
               "<p align=\"justify\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
               "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
               "font-size:8pt;\">Please visit the </span><a href=\"http://127.0.0.1:8466\"><span "
               "style=\" font-size:8pt; text-decoration: underline; "
               "color:#0000ff;\">http://127.0.0.1:8466</span></a><span style=\" font-size:8pt;\"> "
               "web site and create account.</span></p>\n"
               "<p align=\"justify\" style=\"-qt-paragraph-type:empty; margin-top:0px; "
               "margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
               "text-indent:0px; font-size:8pt;\"></p>\n"
               "<p align=\"justify\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
               "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
               "font-size:8pt;\">After login you can find </span><span style=\" font-size:8pt; "
               "font-weight:600;\">Account access key</span><span style=\" font-size:8pt;\"> - "
               "this key using for assign   your screenshots to you account. </span></p>\n"
               "<p align=\"justify\" style=\"-qt-paragraph-type:empty; margin-top:0px; "
               "margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
               "text-indent:0px; font-size:8pt;\"></p>\n"
               "<p align=\"justify\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
               "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
               "font-size:8pt;\">On web site you can see a list of all your screenshots, delete, "
               "view statistics and other...</span></p></body></html>"));
        groupBox_3->setTitle(tr("Account access key"));
        leUserKey->setText(QString());
        tabWidget->setTabText(tabWidget->indexOf(tab_2), tr("Account settings"));
        groupBox_6->setTitle(tr("Clipboard content"));
        rbDirectLink->setText(tr("Direct link in clipboard"));
        label_6->setText(tr("http://127.0.0.1:8466/..."));
        rbBBLink->setText(tr("Forum BB Code with link"));
        label_7->setText(tr("[img][url=\"http://127.0.0.1:8466/...\"]screenshot[/url][/img]"));
        rbShortLink->setText(tr("Short link"));
        label_8->setText(tr("http://127.0.0.1:8466/qvxmzr"));
        rbBlogLink->setText(tr("Blog link"));
        label_10->setText(tr("<a href=\"http://127.0.0.1:8466/...\" target=\"_blank\">\n"
                             "<img src=\"http://127.0.0.1:8466/...\" border=\"0\"></a>"));
        rbTeplateLink->setText(tr("HTML Template"));
        teTemplate->setHtml(
            tr("<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
               "p, li { white-space: pre-wrap; }\n"
               "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; "
               "font-weight:400; font-style:normal;\">\n"
               "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
               "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:8pt;\">&lt;a "
               "href=&quot;[LINK]&quot;&gt;&lt;img "
               "src=&quot;[FILE]&quot;&gt;&lt;/a&gt;</span></p></body></html>"));
        label->setText(tr("Placeholders: [LINK], [FILE], [THUMBNAIL]"));
        tabWidget->setTabText(tabWidget->indexOf(tab_3), tr("Clipboard"));
        cbWatermark->setText(tr("Add watermark on screenshots"));
        gbWatermarkPosition->setTitle(tr("Watermark position"));
        rbLeftTop->setText(tr("Left Top"));
        rbLeftBottom->setText(tr("Left Bottom"));
        rbRightTop->setText(tr("Right Top"));
        rbRightBottom->setText(tr("Right Bottom"));
        gbWaretmarkType->setTitle(tr("Watermark type"));
        rbWatermarkText->setText(tr("Text watermark"));
        EditWatermarkText->setText(tr("This is a watermark"));
        rbWatermarkPicture->setText(tr("Picture watermark"));
        labelFile->setText(tr("File:"));
        btnBrowse->setText(tr("Browse..."));
        rbWatermarkDateTime->setText(tr("Current date time"));
        tabWidget->setTabText(tabWidget->indexOf(tab_4), tr("Watermark"));
        btnUpdates->setText(tr("Check updates"));
        btnTurbo->setText(tr("x1 Turbo"));
        btnCancel->setText(tr("Cancel"));
        btnApply->setText(tr("Apply"));
    }

private:
    static QFont radioFont()
    {
        QFont font;
        font.setPointSize(8);
        font.setBold(true);
        font.setUnderline(false);
        return font;
    }

    static QFont exampleFont()
    {
        QFont font;
        font.setPointSize(7);
        font.setItalic(true);
        font.setStrikeOut(false);
        return font;
    }

    void setupScreenshotTab(QDialog *dialog)
    {
        tab = new QWidget();
        tab->setObjectName(QString::fromUtf8("tab"));
        verticalLayout_5 = new QVBoxLayout(tab);
        verticalLayout_5->setObjectName(QString::fromUtf8("verticalLayout_5"));

        groupBox_7 = new QGroupBox(tab);
        groupBox_7->setObjectName(QString::fromUtf8("groupBox_7"));
        horizontalLayout_2 = new QHBoxLayout(groupBox_7);
        horizontalLayout_2->setObjectName(QString::fromUtf8("horizontalLayout_2"));
        rbSingleMode = new QRadioButton(groupBox_7);
        rbSingleMode->setObjectName(QString::fromUtf8("rbSingleMode"));
        horizontalLayout_2->addWidget(rbSingleMode);
        rbExtendedMode = new QRadioButton(groupBox_7);
        rbExtendedMode->setObjectName(QString::fromUtf8("rbExtendedMode"));
        rbExtendedMode->setChecked(true);
        horizontalLayout_2->addWidget(rbExtendedMode);
        verticalLayout_5->addWidget(groupBox_7);

        groupBox = new QGroupBox(tab);
        groupBox->setObjectName(QString::fromUtf8("groupBox"));
        verticalLayout_2 = new QVBoxLayout(groupBox);
        verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
        rbPNG = new QRadioButton(groupBox);
        rbPNG->setObjectName(QString::fromUtf8("rbPNG"));
        rbPNG->setChecked(true);
        buttonGroup = new QButtonGroup(dialog);
        buttonGroup->setObjectName(QString::fromUtf8("buttonGroup"));
        buttonGroup->addButton(rbPNG);
        horizontalLayout->addWidget(rbPNG);
        rbJPG = new QRadioButton(groupBox);
        rbJPG->setObjectName(QString::fromUtf8("rbJPG"));
        buttonGroup->addButton(rbJPG);
        horizontalLayout->addWidget(rbJPG);
        verticalLayout_2->addLayout(horizontalLayout);

        frame = new QFrame(groupBox);
        frame->setObjectName(QString::fromUtf8("frame"));
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Raised);
        verticalLayout_3 = new QVBoxLayout(frame);
        verticalLayout_3->setObjectName(QString::fromUtf8("verticalLayout_3"));
        horizontalLayout_6 = new QHBoxLayout();
        horizontalLayout_6->setObjectName(QString::fromUtf8("horizontalLayout_6"));
        labelQuality = new QLabel(frame);
        labelQuality->setObjectName(QString::fromUtf8("labelQuality"));
        labelQuality->setAlignment(Qt::AlignCenter);
        horizontalLayout_6->addWidget(labelQuality);
        verticalLayout_3->addLayout(horizontalLayout_6);
        horizontalLayout_4 = new QHBoxLayout();
        horizontalLayout_4->setObjectName(QString::fromUtf8("horizontalLayout_4"));
        label_4 = new QLabel(frame);
        label_4->setObjectName(QString::fromUtf8("label_4"));
        horizontalLayout_4->addWidget(label_4);
        PixmapQuality = new QSlider(frame);
        PixmapQuality->setObjectName(QString::fromUtf8("PixmapQuality"));
        PixmapQuality->setMinimum(10);
        PixmapQuality->setMaximum(90);
        PixmapQuality->setPageStep(10);
        PixmapQuality->setSliderPosition(80);
        PixmapQuality->setOrientation(Qt::Horizontal);
        PixmapQuality->setInvertedAppearance(false);
        PixmapQuality->setInvertedControls(false);
        PixmapQuality->setTickPosition(QSlider::TicksBelow);
        PixmapQuality->setTickInterval(10);
        horizontalLayout_4->addWidget(PixmapQuality);
        label_5 = new QLabel(frame);
        label_5->setObjectName(QString::fromUtf8("label_5"));
        horizontalLayout_4->addWidget(label_5);
        verticalLayout_3->addLayout(horizontalLayout_4);
        verticalLayout_2->addWidget(frame);
        verticalLayout_5->addWidget(groupBox);

        groupBox_4 = new QGroupBox(tab);
        groupBox_4->setObjectName(QString::fromUtf8("groupBox_4"));
        horizontalLayout_5 = new QHBoxLayout(groupBox_4);
        horizontalLayout_5->setObjectName(QString::fromUtf8("horizontalLayout_5"));
        label_2 = new QLabel(groupBox_4);
        label_2->setObjectName(QString::fromUtf8("label_2"));
        horizontalLayout_5->addWidget(label_2);
        spinBoxDelay = new QSpinBox(groupBox_4);
        spinBoxDelay->setObjectName(QString::fromUtf8("spinBoxDelay"));
        spinBoxDelay->setMinimum(1);
        spinBoxDelay->setMaximum(100);
        horizontalLayout_5->addWidget(spinBoxDelay);
        label_3 = new QLabel(groupBox_4);
        label_3->setObjectName(QString::fromUtf8("label_3"));
        horizontalLayout_5->addWidget(label_3);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_5->addItem(horizontalSpacer);
        verticalLayout_5->addWidget(groupBox_4);

        groupBox_2 = new QGroupBox(tab);
        groupBox_2->setObjectName(QString::fromUtf8("groupBox_2"));
        verticalLayout_4 = new QVBoxLayout(groupBox_2);
        verticalLayout_4->setObjectName(QString::fromUtf8("verticalLayout_4"));
        cbAutoOpenBrowser = new QCheckBox(groupBox_2);
        cbAutoOpenBrowser->setObjectName(QString::fromUtf8("cbAutoOpenBrowser"));
        verticalLayout_4->addWidget(cbAutoOpenBrowser);
        verticalLayout_5->addWidget(groupBox_2);

        tabWidget->addTab(tab, QString());
    }

    void setupAccountTab()
    {
        tab_2 = new QWidget();
        tab_2->setObjectName(QString::fromUtf8("tab_2"));
        verticalLayout_6 = new QVBoxLayout(tab_2);
        verticalLayout_6->setObjectName(QString::fromUtf8("verticalLayout_6"));

        groupBox_5 = new QGroupBox(tab_2);
        groupBox_5->setObjectName(QString::fromUtf8("groupBox_5"));
        verticalLayout_9 = new QVBoxLayout(groupBox_5);
        verticalLayout_9->setObjectName(QString::fromUtf8("verticalLayout_9"));
        label_9 = new QLabel(groupBox_5);
        label_9->setObjectName(QString::fromUtf8("label_9"));
        label_9->setTextFormat(Qt::AutoText);
        label_9->setWordWrap(true);
        verticalLayout_9->addWidget(label_9);
        verticalLayout_6->addWidget(groupBox_5);

        groupBox_3 = new QGroupBox(tab_2);
        groupBox_3->setObjectName(QString::fromUtf8("groupBox_3"));
        groupBox_3->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        verticalLayout_7 = new QVBoxLayout(groupBox_3);
        verticalLayout_7->setObjectName(QString::fromUtf8("verticalLayout_7"));
        leUserKey = new QLineEdit(groupBox_3);
        leUserKey->setObjectName(QString::fromUtf8("leUserKey"));
        verticalLayout_7->addWidget(leUserKey);
        verticalLayout_6->addWidget(groupBox_3);

        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_6->addItem(verticalSpacer);

        tabWidget->addTab(tab_2, QString());
    }

    void setupClipboardTab()
    {
        tab_3 = new QWidget();
        tab_3->setObjectName(QString::fromUtf8("tab_3"));
        verticalLayout_8 = new QVBoxLayout(tab_3);
        verticalLayout_8->setObjectName(QString::fromUtf8("verticalLayout_8"));

        groupBox_6 = new QGroupBox(tab_3);
        groupBox_6->setObjectName(QString::fromUtf8("groupBox_6"));
        verticalLayout_10 = new QVBoxLayout(groupBox_6);
        verticalLayout_10->setObjectName(QString::fromUtf8("verticalLayout_10"));
        verticalLayout_10->setContentsMargins(-1, 2, -1, 2);

        rbDirectLink = new QRadioButton(groupBox_6);
        rbDirectLink->setObjectName(QString::fromUtf8("rbDirectLink"));
        rbDirectLink->setFont(radioFont());
        rbDirectLink->setChecked(true);
        verticalLayout_10->addWidget(rbDirectLink);
        label_6 = new QLabel(groupBox_6);
        label_6->setObjectName(QString::fromUtf8("label_6"));
        QFont firstExample;
        firstExample.setPointSize(7);
        firstExample.setBold(false);
        firstExample.setItalic(true);
        firstExample.setStrikeOut(false);
        firstExample.setKerning(true);
        label_6->setFont(firstExample);
        verticalLayout_10->addWidget(label_6);

        rbBBLink = new QRadioButton(groupBox_6);
        rbBBLink->setObjectName(QString::fromUtf8("rbBBLink"));
        rbBBLink->setFont(radioFont());
        verticalLayout_10->addWidget(rbBBLink);
        label_7 = new QLabel(groupBox_6);
        label_7->setObjectName(QString::fromUtf8("label_7"));
        label_7->setFont(exampleFont());
        label_7->setWordWrap(false);
        verticalLayout_10->addWidget(label_7);

        rbShortLink = new QRadioButton(groupBox_6);
        rbShortLink->setObjectName(QString::fromUtf8("rbShortLink"));
        rbShortLink->setFont(radioFont());
        verticalLayout_10->addWidget(rbShortLink);
        label_8 = new QLabel(groupBox_6);
        label_8->setObjectName(QString::fromUtf8("label_8"));
        label_8->setFont(exampleFont());
        verticalLayout_10->addWidget(label_8);

        rbBlogLink = new QRadioButton(groupBox_6);
        rbBlogLink->setObjectName(QString::fromUtf8("rbBlogLink"));
        rbBlogLink->setFont(radioFont());
        verticalLayout_10->addWidget(rbBlogLink);
        label_10 = new QLabel(groupBox_6);
        label_10->setObjectName(QString::fromUtf8("label_10"));
        label_10->setFont(exampleFont());
        label_10->setTextFormat(Qt::PlainText);
        label_10->setWordWrap(false);
        verticalLayout_10->addWidget(label_10);

        rbTeplateLink = new QRadioButton(groupBox_6);
        rbTeplateLink->setObjectName(QString::fromUtf8("rbTeplateLink"));
        rbTeplateLink->setFont(radioFont());
        verticalLayout_10->addWidget(rbTeplateLink);
        teTemplate = new QTextEdit(groupBox_6);
        teTemplate->setObjectName(QString::fromUtf8("teTemplate"));
        verticalLayout_10->addWidget(teTemplate);
        label = new QLabel(groupBox_6);
        label->setObjectName(QString::fromUtf8("label"));
        QFont placeholder;
        placeholder.setPointSize(7);
        placeholder.setItalic(false);
        label->setFont(placeholder);
        verticalLayout_10->addWidget(label);

        verticalLayout_8->addWidget(groupBox_6);

        tabWidget->addTab(tab_3, QString());
    }

    void setupWatermarkTab()
    {
        tab_4 = new QWidget();
        tab_4->setObjectName(QString::fromUtf8("tab_4"));
        verticalLayout_12 = new QVBoxLayout(tab_4);
        verticalLayout_12->setObjectName(QString::fromUtf8("verticalLayout_12"));

        cbWatermark = new QCheckBox(tab_4);
        cbWatermark->setObjectName(QString::fromUtf8("cbWatermark"));
        verticalLayout_12->addWidget(cbWatermark);

        gbWatermarkPosition = new QGroupBox(tab_4);
        gbWatermarkPosition->setObjectName(QString::fromUtf8("gbWatermarkPosition"));
        gbWatermarkPosition->setEnabled(false);
        horizontalLayout_8 = new QHBoxLayout(gbWatermarkPosition);
        horizontalLayout_8->setObjectName(QString::fromUtf8("horizontalLayout_8"));
        verticalLayout_13 = new QVBoxLayout();
        verticalLayout_13->setObjectName(QString::fromUtf8("verticalLayout_13"));
        rbLeftTop = new QRadioButton(gbWatermarkPosition);
        rbLeftTop->setObjectName(QString::fromUtf8("rbLeftTop"));
        verticalLayout_13->addWidget(rbLeftTop);
        rbLeftBottom = new QRadioButton(gbWatermarkPosition);
        rbLeftBottom->setObjectName(QString::fromUtf8("rbLeftBottom"));
        verticalLayout_13->addWidget(rbLeftBottom);
        horizontalLayout_8->addLayout(verticalLayout_13);
        verticalLayout_14 = new QVBoxLayout();
        verticalLayout_14->setObjectName(QString::fromUtf8("verticalLayout_14"));
        rbRightTop = new QRadioButton(gbWatermarkPosition);
        rbRightTop->setObjectName(QString::fromUtf8("rbRightTop"));
        verticalLayout_14->addWidget(rbRightTop);
        rbRightBottom = new QRadioButton(gbWatermarkPosition);
        rbRightBottom->setObjectName(QString::fromUtf8("rbRightBottom"));
        rbRightBottom->setChecked(true);
        verticalLayout_14->addWidget(rbRightBottom);
        horizontalLayout_8->addLayout(verticalLayout_14);
        verticalLayout_12->addWidget(gbWatermarkPosition);

        gbWaretmarkType = new QGroupBox(tab_4);
        gbWaretmarkType->setObjectName(QString::fromUtf8("gbWaretmarkType"));
        gbWaretmarkType->setEnabled(false);
        verticalLayout_11 = new QVBoxLayout(gbWaretmarkType);
        verticalLayout_11->setObjectName(QString::fromUtf8("verticalLayout_11"));
        rbWatermarkText = new QRadioButton(gbWaretmarkType);
        rbWatermarkText->setObjectName(QString::fromUtf8("rbWatermarkText"));
        rbWatermarkText->setChecked(true);
        verticalLayout_11->addWidget(rbWatermarkText);
        EditWatermarkText = new QLineEdit(gbWaretmarkType);
        EditWatermarkText->setObjectName(QString::fromUtf8("EditWatermarkText"));
        EditWatermarkText->setMaxLength(100);
        verticalLayout_11->addWidget(EditWatermarkText);
        rbWatermarkPicture = new QRadioButton(gbWaretmarkType);
        rbWatermarkPicture->setObjectName(QString::fromUtf8("rbWatermarkPicture"));
        verticalLayout_11->addWidget(rbWatermarkPicture);
        horizontalLayout_7 = new QHBoxLayout();
        horizontalLayout_7->setObjectName(QString::fromUtf8("horizontalLayout_7"));
        labelFile = new QLabel(gbWaretmarkType);
        labelFile->setObjectName(QString::fromUtf8("labelFile"));
        labelFile->setEnabled(false);
        horizontalLayout_7->addWidget(labelFile);
        EditFile = new QLineEdit(gbWaretmarkType);
        EditFile->setObjectName(QString::fromUtf8("EditFile"));
        EditFile->setEnabled(false);
        horizontalLayout_7->addWidget(EditFile);
        btnBrowse = new QPushButton(gbWaretmarkType);
        btnBrowse->setObjectName(QString::fromUtf8("btnBrowse"));
        btnBrowse->setEnabled(false);
        horizontalLayout_7->addWidget(btnBrowse);
        verticalLayout_11->addLayout(horizontalLayout_7);
        rbWatermarkDateTime = new QRadioButton(gbWaretmarkType);
        rbWatermarkDateTime->setObjectName(QString::fromUtf8("rbWatermarkDateTime"));
        verticalLayout_11->addWidget(rbWatermarkDateTime);
        verticalLayout_12->addWidget(gbWaretmarkType);

        verticalSpacer_2 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_12->addItem(verticalSpacer_2);

        tabWidget->addTab(tab_4, QString());
    }
};

#endif // UI_CSETTINGS_H
