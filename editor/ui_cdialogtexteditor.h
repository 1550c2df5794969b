#ifndef UI_CDIALOGTEXTEDITOR_H
#define UI_CDIALOGTEXTEDITOR_H

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Form of the text input dialog, kept in the generated-form style: built by
// setupUi, labelled by retranslateUi.
class Ui_CDialogTextEditor
{
public:
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout;
    QLabel *label;
    QSpacerItem *horizontalSpacer;
    QPushButton *btnFont;
    QPlainTextEdit *newTextEdit;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *CDialogTextEditor)
    {
        if (CDialogTextEditor->objectName().isEmpty())
            CDialogTextEditor->setObjectName(QString::fromUtf8("CDialogTextEditor"));
        CDialogTextEditor->resize(400, 205);
        verticalLayout = new QVBoxLayout(CDialogTextEditor);
        verticalLayout->setSpacing(6);
        verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
        verticalLayout->setContentsMargins(-1, 6, -1, 6);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setSpacing(6);
        horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
        label = new QLabel(CDialogTextEditor);
        label->setObjectName(QString::fromUtf8("label"));

        horizontalLayout->addWidget(label);

        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);

        horizontalLayout->addItem(horizontalSpacer);

        btnFont = new QPushButton(CDialogTextEditor);
        btnFont->setObjectName(QString::fromUtf8("btnFont"));
        QIcon icon;
        icon.addFile(QString::fromUtf8(":/images/font32x32.png"), QSize(), QIcon::Normal,
                     QIcon::Off);
        btnFont->setIcon(icon);

        horizontalLayout->addWidget(btnFont);

        verticalLayout->addLayout(horizontalLayout);

        newTextEdit = new QPlainTextEdit(CDialogTextEditor);
        newTextEdit->setObjectName(QString::fromUtf8("newTextEdit"));

        verticalLayout->addWidget(newTextEdit);

        buttonBox = new QDialogButtonBox(CDialogTextEditor);
        buttonBox->setObjectName(QString::fromUtf8("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);

        verticalLayout->addWidget(buttonBox);

        retranslateUi(CDialogTextEditor);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, CDialogTextEditor,
                         qOverload<>(&QDialog::accept));
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, CDialogTextEditor,
                         qOverload<>(&QDialog::reject));

        QMetaObject::connectSlotsByName(CDialogTextEditor);
    }

    void retranslateUi(QDialog *CDialogTextEditor)
    {
        CDialogTextEditor->setWindowTitle(
            QCoreApplication::translate("CDialogTextEditor", "Text editor", nullptr));
        label->setText(
            QCoreApplication::translate("CDialogTextEditor", "Type your text:", nullptr));
        btnFont->setText(QCoreApplication::translate("CDialogTextEditor", "Font", nullptr));
        newTextEdit->setDocumentTitle(QString());
        newTextEdit->setPlainText(QString());
    }
};

#endif // UI_CDIALOGTEXTEDITOR_H
