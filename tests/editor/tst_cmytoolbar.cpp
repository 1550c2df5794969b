#include "cmytoolbar.h"
#include "contextmarker.h"
#include "ctoolaction.h"
#include "layoutcheck.h"
#include "modaldriver.h"
#include "testsettings.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <QWidgetAction>

namespace {

// A row as tokens: a tool's value, "|" for a separator, "shapes" for the drop-down.
QStringList tokens(const QList<QAction *> &actions)
{
    QStringList result;
    for (QAction *action : actions) {
        if (auto *tool = qobject_cast<CToolAction *>(action))
            result << QString::number(tool->type);
        else if (action->isSeparator())
            result << QStringLiteral("|");
        else if (qobject_cast<QWidgetAction *>(action))
            result << QStringLiteral("shapes");
        else
            result << QStringLiteral("?");
    }
    return result;
}

QToolButton *shapesButton(CMyToolBar &bar)
{
    for (QAction *action : bar.actions()) {
        if (qobject_cast<QWidgetAction *>(action))
            return qobject_cast<QToolButton *>(bar.widgetForAction(action));
    }
    return nullptr;
}

// Every tool action of the bar, the drop-down's included.
QList<CToolAction *> tools(CMyToolBar &bar)
{
    QList<CToolAction *> result;
    QList<QAction *> actions = bar.toolGroup->actions();
    if (QToolButton *button = shapesButton(bar))
        actions += button->menu()->actions();
    for (QAction *action : actions) {
        if (auto *tool = qobject_cast<CToolAction *>(action))
            result << tool;
    }
    return result;
}

CToolAction *tool(CMyToolBar &bar, DrawTools type)
{
    for (CToolAction *action : tools(bar)) {
        if (action->type == type)
            return action;
    }
    return nullptr;
}

QList<DrawTools> emitted(const QSignalSpy &spy)
{
    QList<DrawTools> result;
    for (const QList<QVariant> &arguments : spy)
        result << arguments.at(0).value<DrawTools>();
    return result;
}

const QString docked = QStringLiteral("docked");
const QString floating = QStringLiteral("floating");

} // namespace

class tst_CMyToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void layout_data();
    void layout();
    void windowKind();
    void triggerEmitsValue_data();
    void triggerEmitsValue();
    void reset_data();
    void reset();
    void deleteFollowsSelection_data();
    void deleteFollowsSelection();
    void enableIgnoresOtherValues();
    void uploadWaitsForReport_data();
    void uploadWaitsForReport();
    void shapesButtonRepeatsLastShape();
    void penColorDialog_data();
    void penColorDialog();
    void penWidthDialog_data();
    void penWidthDialog();
    void penWidthDialogWhole_data();
    void penWidthDialogWhole();
};

void tst_CMyToolBar::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    // The dialogs must be Qt's own widgets so that the driver can answer them.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_CMyToolBar::init()
{
    TestSettings::clear();
}

void tst_CMyToolBar::layout_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("menu");

    QTest::newRow("docked") << false
                            << "6 3 2 4 1 7 | 5 10 11 12 13 15 16 25 26 | 14 8 | 17 9 18 | 20 21 "
                               "| 23 22"
                            << "";
    QTest::newRow("floating") << true << "6 shapes 3 2 4 1 7 | 17 9 18 | 20 21 | 23 22 | 24"
                              << "5 10 11 12 13 15 16 25 26 | 14 8";
}

void tst_CMyToolBar::layout()
{
    QFETCH(bool, floating);
    QFETCH(QString, row);
    QFETCH(QString, menu);

    CMyToolBar bar(nullptr, floating);
    QCOMPARE(tokens(bar.actions()).join(' '), row);

    // The group holds exactly the bar's own buttons, in the bar's order.
    QStringList groupRow = tokens(bar.actions());
    groupRow.removeAll(QStringLiteral("shapes"));
    QCOMPARE(tokens(bar.toolGroup->actions()), groupRow);
    QVERIFY(bar.toolGroup->isExclusive());

    QToolButton *button = shapesButton(bar);
    QCOMPARE(button != nullptr, floating);
    if (button) {
        QCOMPARE(tokens(button->menu()->actions()).join(' '), menu);
        QCOMPARE(button->popupMode(), QToolButton::DelayedPopup);
        QCOMPARE(button->defaultAction(), tool(bar, dtArrow));
        QVERIFY(tool(bar, dtArrow)->actionGroup() != bar.toolGroup);
    }

    // Each button belongs to the bar and its group.
    for (CToolAction *action : tools(bar)) {
        QCOMPARE(action->parent(), &bar);
        QVERIFY(action->actionGroup());
    }
}

void tst_CMyToolBar::windowKind()
{
    ContextMarker marker("CMyToolBar");
    QVERIFY(QCoreApplication::installTranslator(&marker));
    CMyToolBar floatingBar(nullptr, true);
    QWidget owner;
    auto *dockedBar = new CMyToolBar(&owner, false);
    QCoreApplication::removeTranslator(&marker);

    QCOMPARE(floatingBar.windowType(), Qt::Tool);
    QVERIFY(floatingBar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(floatingBar.isFloatable());
    QCOMPARE(floatingBar.windowTitle(), QStringLiteral("<Quorvane Plus - Tool bar>"));

    QCOMPARE(dockedBar->windowType(), Qt::Widget);
    QVERIFY(!dockedBar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(dockedBar->windowTitle(), QStringLiteral("<Quorvane Plus - Tool bar>"));
}

void tst_CMyToolBar::triggerEmitsValue_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<int>("value");

    const QList<int> values{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                            12, 13, 14, 15, 16, 17, 18, 23, 25, 26};
    for (int value : values) {
        QTest::addRow("docked %d", value) << false << value;
        QTest::addRow("floating %d", value) << true << value;
    }
    QTest::addRow("floating 24") << true << 24;
}

void tst_CMyToolBar::triggerEmitsValue()
{
    QFETCH(bool, floating);
    QFETCH(int, value);

    CMyToolBar bar(nullptr, floating);
    CToolAction *action = tool(bar, DrawTools(value));
    QVERIFY(action);
    bar.slot_EnableAction(dtDelete);
    // A different tool of the same group is picked first, so exclusivity shows.
    QActionGroup *group = action->actionGroup();
    CToolAction *other = qobject_cast<CToolAction *>(
        group->actions().at(group->actions().first() == action ? 1 : 0));
    QVERIFY(other);
    other->trigger();
    QVERIFY(other->isChecked());

    QSignalSpy spy(&bar, &CMyToolBar::signal_ActionTriggered);
    action->trigger();
    QCOMPARE(emitted(spy), QList<DrawTools>{DrawTools(value)});
    QCOMPARE(group->checkedAction(), action);
    QVERIFY(!other->isChecked());

    // The checked button triggered again stays checked and reports again.
    action->trigger();
    QCOMPARE(emitted(spy), (QList<DrawTools>{DrawTools(value), DrawTools(value)}));
    QVERIFY(action->isChecked());
}

void tst_CMyToolBar::reset_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("docked") << false;
    QTest::newRow("floating") << true;
}

void tst_CMyToolBar::reset()
{
    QFETCH(bool, floating);

    CMyToolBar bar(nullptr, floating);
    tool(bar, dtArrowBug)->trigger();
    tool(bar, dtCrop)->trigger();
    QVERIFY(tool(bar, dtCrop)->isChecked());
    QCOMPARE(tool(bar, dtArrowBug)->isChecked(), floating);

    QSignalSpy spy(&bar, &CMyToolBar::signal_ActionTriggered);
    bar.slot_DisableAction(dtPen); // the argument does not matter
    QCOMPARE(emitted(spy), QList<DrawTools>{dtNone});
    for (CToolAction *action : tools(bar))
        QVERIFY2(!action->isChecked(), qPrintable(action->text()));
    QCOMPARE(bar.toolGroup->checkedAction(), nullptr);
}

void tst_CMyToolBar::deleteFollowsSelection_data()
{
    reset_data();
}

void tst_CMyToolBar::deleteFollowsSelection()
{
    QFETCH(bool, floating);

    CMyToolBar bar(nullptr, floating);
    CToolAction *remove = tool(bar, dtDelete);
    QVERIFY(!remove->isEnabled());

    QSignalSpy spy(&bar, &CMyToolBar::signal_ActionTriggered);
    remove->trigger();
    QVERIFY(spy.isEmpty());

    bar.slot_EnableAction(dtDelete);
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QCOMPARE(emitted(spy), QList<DrawTools>{dtDelete});

    bar.slot_DisableAction(dtDelete);
    QVERIFY(!remove->isEnabled());
    QVERIFY(!remove->isChecked());
}

void tst_CMyToolBar::enableIgnoresOtherValues()
{
    CMyToolBar bar(nullptr, true);
    QList<bool> before;
    for (QAction *action : bar.toolGroup->actions())
        before << action->isEnabled();
    CToolAction *arrow = tool(bar, dtArrow);
    arrow->setEnabled(false);

    // Values with no button in the group, a drop-down shape and the separators' missing value.
    for (DrawTools value : {dtNone, dtWatermark, dtArrow, DrawTools(27)})
        bar.slot_EnableAction(value);

    QList<bool> after;
    for (QAction *action : bar.toolGroup->actions())
        after << action->isEnabled();
    QCOMPARE(after, before);
    QVERIFY(!arrow->isEnabled());
}

void tst_CMyToolBar::uploadWaitsForReport_data()
{
    reset_data();
}

void tst_CMyToolBar::uploadWaitsForReport()
{
    QFETCH(bool, floating);

    CMyToolBar bar(nullptr, floating);
    CToolAction *upload = tool(bar, dtUpload);
    tool(bar, dtPen)->trigger();
    QSignalSpy started(&bar, &CMyToolBar::signal_StartUpload);
    QSignalSpy tools(&bar, &CMyToolBar::signal_ActionTriggered);

    upload->trigger();
    QCOMPARE(started.size(), 1);
    QVERIFY(tools.isEmpty());
    QVERIFY(!upload->isEnabled());
    QVERIFY(upload->isChecked());

    // Neither a second press, a reset nor another button's enabling frees it.
    upload->trigger();
    bar.slot_DisableAction(dtNone);
    bar.slot_EnableAction(dtDelete);
    upload->trigger();
    QCOMPARE(started.size(), 1);
    QVERIFY(!upload->isEnabled());

    bar.slot_EnableAction(dtUpload);
    QVERIFY(upload->isEnabled());
    QVERIFY(!upload->isChecked());
    upload->trigger();
    QCOMPARE(started.size(), 2);
    QVERIFY(!upload->isEnabled());
}

void tst_CMyToolBar::shapesButtonRepeatsLastShape()
{
    CMyToolBar bar(nullptr, true);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QToolButton *button = shapesButton(bar);
    QVERIFY(button);
    tool(bar, dtCrop)->trigger();

    QSignalSpy spy(&bar, &CMyToolBar::signal_ActionTriggered);
    // A click resets on the press and picks the default shape on the release.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(emitted(spy), (QList<DrawTools>{dtNone, dtArrow}));
    QVERIFY(!tool(bar, dtCrop)->isChecked());
    QVERIFY(tool(bar, dtArrow)->isChecked());

    // A shape picked from the menu becomes what the button repeats.
    spy.clear();
    bool picked = false;
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        picked = true;
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(tool(bar, dtArrowBlonde)).center());
    });
    // Never leave the menu's loop hanging if the pick above misses.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    guard.start(2000);
    button->showMenu();
    QVERIFY(picked);
    QCOMPARE(button->defaultAction(), tool(bar, dtArrowBlonde));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(emitted(spy), (QList<DrawTools>{dtArrowBlonde, dtNone, dtArrowBlonde}));
    QVERIFY(tool(bar, dtArrowBlonde)->isChecked());
    QVERIFY(!tool(bar, dtArrow)->isChecked());
}

void tst_CMyToolBar::penColorDialog_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QColor>("initial");
    QTest::addColumn<QColor>("answer"); // invalid: cancel

    QTest::newRow("default, accepted") << QVariant() << QColor(Qt::red) << QColor(Qt::green);
    QTest::newRow("stored, accepted")
        << QVariant(QColor(Qt::blue)) << QColor(Qt::blue) << QColor(10, 20, 30);
    QTest::newRow("default, cancelled") << QVariant() << QColor(Qt::red) << QColor();
    QTest::newRow("stored, cancelled")
        << QVariant(QColor(Qt::blue)) << QColor(Qt::blue) << QColor();
}

void tst_CMyToolBar::penColorDialog()
{
    QFETCH(QVariant, stored);
    QFETCH(QColor, initial);
    QFETCH(QColor, answer);

    if (stored.isValid()) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue("DefaultPenColor", stored);
    }
    CMyToolBar bar(nullptr, false);
    tool(bar, dtCrop)->trigger();
    QSignalSpy changed(&bar, &CMyToolBar::signal_PenColorIsChanged);
    QSignalSpy tools(&bar, &CMyToolBar::signal_ActionTriggered);

    QColor shown;
    QString title;
    ModalDriver driver([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        if (!dialog)
            return static_cast<QDialog *>(w)->reject();
        shown = dialog->currentColor();
        title = dialog->windowTitle();
        if (!answer.isValid())
            return dialog->reject();
        dialog->setCurrentColor(answer);
        dialog->accept();
    });
    tool(bar, dtPenColor)->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(driver.dialogClass(), QStringLiteral("QColorDialog"));
    QCOMPARE(shown, initial);
    QCOMPARE(title, QStringLiteral("Select Color"));

    QScopedPointer<QSettings> settings(TestSettings::open());
    if (answer.isValid()) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), answer);
        QCOMPARE(settings->value("DefaultPenColor").value<QColor>(), answer);
    } else {
        QVERIFY(changed.isEmpty());
        QCOMPARE(settings->value("DefaultPenColor"), stored);
    }
    // The canvas keeps its tool; the bar shows none picked.
    QVERIFY(tools.isEmpty());
    QCOMPARE(bar.toolGroup->checkedAction(), nullptr);
}

void tst_CMyToolBar::penWidthDialog_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("answer"); // 0: cancel

    QTest::newRow("default, accepted") << QVariant() << 6 << 30;
    QTest::newRow("stored, accepted") << QVariant(12) << 12 << 50;
    QTest::newRow("default, cancelled") << QVariant() << 6 << 0;
    QTest::newRow("stored, cancelled") << QVariant(12) << 12 << 0;
}

void tst_CMyToolBar::penWidthDialog()
{
    QFETCH(QVariant, stored);
    QFETCH(int, initial);
    QFETCH(int, answer);

    if (stored.isValid()) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue("DefaultPenWidth", stored);
    }
    CMyToolBar bar(nullptr, true);
    QSignalSpy changed(&bar, &CMyToolBar::signal_PenWidthIsChanged);
    QSignalSpy tools(&bar, &CMyToolBar::signal_ActionTriggered);

    int shown = -1, minimum = -1, maximum = -1, step = -1;
    QString title, label;
    ModalDriver driver([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        if (!dialog)
            return static_cast<QDialog *>(w)->reject();
        shown = dialog->intValue();
        minimum = dialog->intMinimum();
        maximum = dialog->intMaximum();
        step = dialog->intStep();
        title = dialog->windowTitle();
        label = dialog->labelText();
        if (answer == 0)
            return dialog->reject();
        dialog->setIntValue(answer);
        dialog->accept();
    });
    tool(bar, dtPenWidth)->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(driver.dialogClass(), QStringLiteral("QInputDialog"));
    QCOMPARE(shown, initial);
    QCOMPARE(minimum, 1);
    QCOMPARE(maximum, 50);
    QCOMPARE(step, 1);
    QCOMPARE(title, QStringLiteral("Customize pen width"));
    QCOMPARE(label, QStringLiteral("Pixels:"));

    QScopedPointer<QSettings> settings(TestSettings::open());
    if (answer != 0) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), answer);
        QCOMPARE(settings->value("DefaultPenWidth").toInt(), answer);
    } else {
        QVERIFY(changed.isEmpty());
        QCOMPARE(settings->value("DefaultPenWidth"), stored);
    }
    QVERIFY(tools.isEmpty());
    QVERIFY(!tool(bar, dtPenWidth)->isChecked());
}

void tst_CMyToolBar::penWidthDialogWhole_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("German") << QStringLiteral("de_DE");
    QTest::newRow("Russian") << QStringLiteral("ru_RU");
}

void tst_CMyToolBar::penWidthDialogWhole()
{
    QFETCH(QString, locale);
    const auto language = LayoutCheck::installLanguage(locale);
    CMyToolBar bar(nullptr, true);
    int width = 0;
    int titleWidth = 0;
    QStringList cut;
    ModalDriver driver([&](QWidget *w) {
        width = w->width();
        titleWidth = LayoutCheck::titleBarWidth(w);
        cut = LayoutCheck::cutWidgets(w);
        static_cast<QDialog *>(w)->reject();
    });
    tool(bar, dtPenWidth)->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(driver.dialogClass(), QStringLiteral("QInputDialog"));
    QVERIFY2(width >= titleWidth, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleWidth)));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_CMyToolBar)
#include "tst_cmytoolbar.moc"
