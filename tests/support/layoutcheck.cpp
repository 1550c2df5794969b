#include "layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>

namespace {

QString describe(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *group = qobject_cast<const QGroupBox *>(w))
        text = group->title();
    return w->objectName() + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
}

bool checked(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QGroupBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QLineEdit *>(w);
}

} // namespace

std::unique_ptr<QTranslator> LayoutCheck::installLanguage(const QString &locale)
{
    if (locale == QLatin1String("en"))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/lng/quorvane_") + locale))
        qFatal("no translation %s", qPrintable(locale));
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

QStringList LayoutCheck::cutWidgets(const QWidget *root)
{
    QStringList cut;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        if (!w->isVisibleTo(root) || !checked(w))
            continue;
        // The tab bar's scroll arrows are the tab check's business, a spin
        // box's line edit the spin box's.
        if (qobject_cast<const QTabBar *>(w->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        const bool wraps = label && label->wordWrap();
        QSize need = w->minimumSizeHint();
        if (!need.isValid())
            need = w->sizeHint();
        if (wraps)
            need = QSize(need.width(), w->heightForWidth(w->width()));
        if (w->width() < need.width() || w->height() < need.height())
            cut << describe(w) + QStringLiteral(" is %1 x %2, needs %3 x %4")
                                     .arg(w->width())
                                     .arg(w->height())
                                     .arg(need.width())
                                     .arg(need.height());
        else if (!w->parentWidget()->rect().contains(w->geometry()))
            cut << describe(w) + QStringLiteral(" reaches out of its parent");
    }
    return cut;
}

QStringList LayoutCheck::cutTabs(const QTabBar *bar)
{
    QStringList cut;
    for (const QToolButton *arrow : bar->findChildren<QToolButton *>()) {
        if (arrow->isVisibleTo(bar))
            cut << QStringLiteral("scroll arrows shown");
    }
    for (int i = 0; i < bar->count(); ++i) {
        // The text rect the bar itself elides the title to.
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.shape = bar->shape();
        option.text = bar->tabText(i);
        const QRect textRect = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const QString shown = bar->fontMetrics().elidedText(option.text, Qt::ElideRight,
                                                            textRect.width(), Qt::TextShowMnemonic);
        if (shown != option.text)
            cut << QStringLiteral("tab \"%1\" elided to \"%2\"").arg(option.text, shown);
        if (!bar->rect().contains(option.rect))
            cut << QStringLiteral("tab \"%1\" reaches out of the bar").arg(option.text);
    }
    if (!bar->parentWidget()->rect().contains(bar->geometry()))
        cut << QStringLiteral("the tab bar reaches out of its parent");
    return cut;
}

int LayoutCheck::titleBarWidth(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(window->windowTitle()) + 4 * metrics.height();
}
