#include "cnewfile.h"

#include "ui/titlebarwidth.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QSpinBox *sizeSpinBox(QWidget *parent, int maximum, int value)
{
    auto *box = new QSpinBox(parent);
    box->setMinimum(1);
    box->setMaximum(maximum);
    // A number typed out of range means the nearest size, not the last one.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    box->setValue(value);
    return box;
}

// Right-aligned row: caption, value, unit.
QHBoxLayout *sizeRow(QLabel *caption, QSpinBox *box, QLabel *unit)
{
    auto *row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(caption);
    row->addWidget(box);
    row->addWidget(unit);
    return row;
}

} // namespace

CNewFile::CNewFile(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("New image"));

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *group = new QGroupBox(tr("New image size"), this);

    auto *widthLabel = new QLabel(tr("Width:"), this);
    spinBoxWidth = sizeSpinBox(this, 1600, 640);
    auto *widthUnit = new QLabel(tr("pixels"), this);
    auto *heightLabel = new QLabel(tr("Height:"), this);
    spinBoxHeight = sizeSpinBox(this, 1024, 480);
    auto *heightUnit = new QLabel(tr("pixels"), this);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(sizeRow(widthLabel, spinBoxWidth, widthUnit));
    groupLayout->addLayout(sizeRow(heightLabel, spinBoxHeight, heightUnit));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // Never smaller than the layout needs at the current font and language,
    // and wide enough for the window manager to show the whole title.
    const QSize need = layout->totalMinimumSize();
    setMinimumSize(std::max({220, need.width(), titleBarWidth(this)}),
                   std::max(140, need.height()));
}

CNewFile::~CNewFile() = default;
