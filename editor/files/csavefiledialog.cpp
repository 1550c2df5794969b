#include "files/csavefiledialog.h"

#include "files/cimagefilewriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// "PNG (*.png)" gives "png".
QString filterSuffix(const QString &nameFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(nameFilter).captured(1);
}

} // namespace

QString CSaveFileDialog::proposedFolder(const QString &lastFolder)
{
    if (!lastFolder.isEmpty())
        return lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QFileInfo info(pictures);
    if (!pictures.isEmpty() && info.isDir() && info.isWritable())
        return pictures;
    return QDir::homePath();
}

QString CSaveFileDialog::getSaveFileName(QWidget *parent, const QString &caption,
                                         const QString &lastFolder, const QString &filter)
{
    const QString proposed =
        proposedFolder(lastFolder) + QStringLiteral("/screenshot_") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix itself before it checks for a file of that
    // name; it follows the filter the user picks.
    dialog.setDefaultSuffix(filterSuffix(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    QString name = dialog.selectedFiles().value(0);
    // Dialogs of the desktop may leave the suffix to the program.
    if (!name.isEmpty() && CImageFileWriter::formatForName(name).isEmpty()) {
        const QString suffix = filterSuffix(dialog.selectedNameFilter());
        if (!suffix.isEmpty())
            name += QLatin1Char('.') + suffix;
    }
    return name;
}
