// The main window's menu, tool bar and status bar, and the states of its commands.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "shell/ui/child_layout.h"
#include "shell/ui/log_child_form.h"
#include "shell/ui/main_frm.h"
#include "shell/ui/tool_icons.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/stat_view_form.h"
#include "stats/ui/tek_form.h"
#include "stats/ui/ti_form.h"

namespace quorlex {

namespace {

using Handler = void (TMainFrm::*)();

// One row of a menu table. AddItems turns each row into a QAction whose object name is name, and
// Command and SetCommandsEnabled later find the action by that name.
struct MenuItem {
    const char* name;     // nullptr: a separator
    const char* caption;  // "&" marks the letter that chooses the item in an open menu
    // nullptr leaves the item without a key; otherwise the text is parsed as a portable key
    // sequence such as "Ctrl+N" or "F5".
    const char* shortcut;
    Handler handler;
    // Only the starting state; SetBusy and SubWindowActivated change it from then on.
    bool enabled;
    const char* hint;  // shown in the status bar while the item is highlighted
};

// Like MenuItem but with no caption: the hint serves as the button's text, tooltip and status tip.
struct ToolButton {
    const char* name;  // nullptr: a separator
    ToolIcon icon;
    Handler handler;
    bool enabled;
    const char* hint;
};

// Only the null name is looked at; the other fields of a separator row are never read.
constexpr MenuItem kSeparator{nullptr, nullptr, nullptr, nullptr, true, nullptr};

// A command offered both in a menu and on the tool bar becomes two separate actions with different
// names (NOpen and ToolButtonOpen), so each name must appear in the command lists to be switched.
const MenuItem kFileMenu[] = {
    {"NCreate", "&Создать", "Ctrl+N", &TMainFrm::NCreateClick, true,
     "Создать пустое окно статистики"},
    {"NOpen", "&Открыть...", "Ctrl+O", &TMainFrm::ToolButtonOpenClick, true, "Открыть файл"},
    {"NSave", "Со&хранить...", "Ctrl+S", &TMainFrm::ToolButtonSaveClick, true, "Сохранить файл"},
    kSeparator,
    {"N14", "&Абоненты...", nullptr, &TMainFrm::TBBaseClick, true, "База узлов учета"},
    kSeparator,
    {"NExit", "&Выход", "Ctrl+X", &TMainFrm::NExitClick, true, "Завершить работу программы"},
};

// N9, NTek, NInfo and NExport start disabled: stopping becomes possible once SetBusy(true) runs,
// and the view commands once a statistics window is activated.
const MenuItem kStatMenu[] = {
    {"NRead", "Прочитать из прибора &статистику", "F5", &TMainFrm::TBReadClick, true,
     "Прочитать статистику из прибора"},
    {"N16", "Прочитать из прибора &текущие", "F6", &TMainFrm::ToolButtonReadTekClick, true,
     "Прочитать текущие из прибора"},
    kSeparator,
    {"N011", "Прочитать статистику из &адаптера Karbo...", "F7", &TMainFrm::ToolButtonKarboClick,
     true, "Прочитать статистику из адаптера Karbo"},
    kSeparator,
    {"N9", "&Остановить чтение", nullptr, &TMainFrm::ToolButtonStopClick, false,
     "Остановить текущую операцию"},
    {"NTek", "Текущие по&казания", "Ctrl+T", &TMainFrm::ToolButtonTekClick, false,
     "Текущие показания"},
    {"NInfo", "Те&хническая информация", "Ctrl+I", &TMainFrm::ToolButtonTIClick, false,
     "Техническая информация"},
    {"NExport", "&Экспорт в MS Excel...", "Ctrl+P", &TMainFrm::ToolButtonExcelClick, false,
     "Экспорт статистики в Microsoft Excel"},
    {"N4", "Статистические &данные", nullptr, &TMainFrm::NStatTableClick, true,
     "Записи статистики в таблице"},
    {"N12", "Ска&нировать дамп памяти...", nullptr, &TMainFrm::NScanDumpClick, true,
     "Проверить записи статистики"},
};

const MenuItem kSettingsMenu[] = {
    {"NConnection", "&Соединение...", nullptr, &TMainFrm::NConnectionClick, true,
     "Параметры соединения"},
};

const MenuItem kReportMenu[] = {
    {"N5", "&Параметры отчета...", nullptr, &TMainFrm::N5Click, true, "Параметры отчета"},
    {"N24", "&Названия систем...", nullptr, &TMainFrm::N24Click, true, "Названия систем"},
};

const MenuItem kExtraMenu[] = {
    {"NGSM", "&Уровень сигнала (GSM)...", nullptr, &TMainFrm::NGSMClick, true,
     "Уровень сигнала GSM-модема"},
    {"NTestCom", "&Тест последовательного порта", nullptr, &TMainFrm::NTestComClick, true,
     "Тест последовательного порта"},
    {"NViewCom", "&Доступные COM-порты...", nullptr, &TMainFrm::NViewComClick, true,
     "Доступные COM-порты"},
    {"NSearch", "&Поиск приборов...", nullptr, &TMainFrm::NSearchClick, true,
     "Поиск приборов на линии"},
};

// The trailing separator marks where FillWindowMenu lists the open child windows.
const MenuItem kWindowMenu[] = {
    {"N18", "&Режим \"Поверх всех окон\"", nullptr, &TMainFrm::N18Click, true,
     "Окно программы поверх всех окон"},
    kSeparator,
    {"N8", "Ра&зложить", nullptr, &TMainFrm::N8Click, true, "Разложить окна каскадом"},
    kSeparator,
};

const MenuItem kHelpMenu[] = {
    {"NHelp", "&Помощь...", "F1", &TMainFrm::NHelpClick, true, "Справка по программе"},
    {"NAbout", "&О программе...", nullptr, &TMainFrm::NAboutClick, true, "О программе"},
};

// The icon is a placeholder, since a row with no name is never turned into a button.
const ToolButton kToolSeparator{nullptr, ToolIcon::Open, nullptr, true, nullptr};

// The network address box is placed between this table and kToolsAfterAddress.
const ToolButton kToolsBeforeAddress[] = {
    {"ToolButtonOpen", ToolIcon::Open, &TMainFrm::ToolButtonOpenClick, true, "Открыть файл"},
    {"ToolButtonSave", ToolIcon::Save, &TMainFrm::ToolButtonSaveClick, true, "Сохранить файл"},
    kToolSeparator,
    {"TBConnection", ToolIcon::Connection, &TMainFrm::NConnectionClick, true,
     "Параметры соединения"},
    kToolSeparator,
    {"TBBase", ToolIcon::Base, &TMainFrm::TBBaseClick, true, "База узлов учета"},
    {"ToolButtonKarbo", ToolIcon::Karbo, &TMainFrm::ToolButtonKarboClick, true,
     "Прочитать статистику из адаптера Karbo"},
    kToolSeparator,
    {"TBRead", ToolIcon::Read, &TMainFrm::TBReadClick, true, "Прочитать статистику из прибора"},
    {"TBOneDay", ToolIcon::OneDay, &TMainFrm::TBOneDayClick, true,
     "Прочитать статистику за последних 24 часа"},
    {"TBOneMonth", ToolIcon::OneMonth, &TMainFrm::TBOneMonthClick, true,
     "Прочитать статистику за последних 31 суток"},
    {"ToolButtonReadTek", ToolIcon::ReadTek, &TMainFrm::ToolButtonReadTekClick, true,
     "Прочитать текущие из прибора"},
};

const ToolButton kToolsAfterAddress[] = {
    {"ToolButtonStop", ToolIcon::Stop, &TMainFrm::ToolButtonStopClick, false,
     "Остановить текущую операцию"},
    kToolSeparator,
    {"ToolButtonTek", ToolIcon::Tek, &TMainFrm::ToolButtonTekClick, false, "Текущие показания"},
    {"ToolButtonTI", ToolIcon::TechInfo, &TMainFrm::ToolButtonTIClick, false,
     "Техническая информация"},
    {"ToolButtonExcel", ToolIcon::Excel, &TMainFrm::ToolButtonExcelClick, false,
     "Экспорт статистики в Microsoft Excel"},
};

// Taken away while a job runs: every command that would start another one or change the
// link under it. The tool buttons of opening and saving files stay.
const char* const kBusyCommands[] = {
    "TBRead",      "ToolButtonKarbo", "ToolButtonReadTek", "TBOneDay", "TBOneMonth",
    "NetAddrSpin", "NConnection",     "TBConnection",      "NOpen",    "NSave",
    "NRead",       "NTestCom",        "NViewCom",          "N16",      nullptr};

// Like every command list, it ends in nullptr because SetCommandsEnabled walks until the first
// null.
const char* const kStopCommands[] = {"ToolButtonStop", "N9", nullptr};

// The commands that show the active statistics window in other ways.
const char* const kViewCommands[] = {
    "ToolButtonTek", "ToolButtonTI", "ToolButtonExcel", "NTek", "NInfo", "NExport", nullptr};
// What a table of records takes away: the commands that need a statistics window's systems.
const char* const kReportAndInfoCommands[] = {"ToolButtonExcel", "ToolButtonTI", "NInfo",
                                              "NExport", nullptr};

// The array size is a template parameter, so the loop covers exactly the rows of the table passed.
template <std::size_t N>
void AddItems(TMainFrm* window, QMenu* menu, const MenuItem (&items)[N]) {
    for (const MenuItem& item : items) {
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        // Captions and hints are UTF-8 (Cyrillic), while object names are plain Latin text.
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        action->setStatusTip(QString::fromUtf8(item.hint));
        action->setEnabled(item.enabled);
        // The triggered signal's bool argument is dropped, because the handlers take none.
        QObject::connect(action, &QAction::triggered, window, item.handler);
    }
}

template <std::size_t N>
void AddButtons(TMainFrm* window, QToolBar* bar, const ToolButton (&buttons)[N]) {
    for (const ToolButton& button : buttons) {
        if (!button.name) {
            bar->addSeparator();
            continue;
        }
        const QString hint = QString::fromUtf8(button.hint);
        // The hint also serves as the action's text, which the bar shows as the tooltip.
        QAction* action = bar->addAction(MakeToolIcon(button.icon), hint);
        action->setObjectName(QString::fromLatin1(button.name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setEnabled(button.enabled);
        QObject::connect(action, &QAction::triggered, window, button.handler);
    }
}

}  // namespace

// The order of the calls is the order of the menus from left to right. This must run before
// ApplyTopMost, which checks N18 through Command.
void TMainFrm::BuildMenus() {
    AddItems(this, AddMenu("&Файл", 'F'), kFileMenu);
    AddItems(this, AddMenu("&Статистика", 'S'), kStatMenu);
    QMenu* settingsMenu = AddMenu("&Настройки", 'N');
    AddItems(this, settingsMenu, kSettingsMenu);
    AddItems(this, settingsMenu->addMenu(QStringLiteral("&Отчет")), kReportMenu);
    AddItems(this, AddMenu("&Дополнительно", 'D'), kExtraMenu);
    windowMenu_ = AddMenu("&Окна", 'O');
    AddItems(this, windowMenu_, kWindowMenu);
    // The action can only be made checkable after AddItems has created it, since Command finds
    // actions by name.
    Command("N18")->setCheckable(true);
    // The list of windows is rebuilt every time the menu opens, so it never goes stale.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainFrm::FillWindowMenu);
    AddItems(this, AddMenu("С&правка", 'P'), kHelpMenu);
}

QMenu* TMainFrm::AddMenu(const char* caption, char latinLetter) {
    // Alt with the marked letter opens the menu on a Russian keyboard layout (Alt+Ф); Alt with
    // the Latin letter of the same sound does on a Latin one (Alt+F).
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
    // Qt's key codes for A to Z are the upper-case ASCII codes, so 'F' gives Qt::Key_F; every
    // caller passes an upper-case letter.
    auto* latin = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(latinLetter)), this);
    connect(latin, &QShortcut::activated, this,
            [this, menu] { menuBar()->setActiveAction(menu->menuAction()); });
    return menu;
}

void TMainFrm::BuildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Панель инструментов"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    AddButtons(this, bar, kToolsBeforeAddress);

    netAddrSpin_ = new QSpinBox(bar);
    netAddrSpin_->setObjectName(QStringLiteral("NetAddrSpin"));
    // Addresses run from 0 to 127.
    netAddrSpin_->setRange(0, 127);
    netAddrSpin_->setFixedWidth(60);
    netAddrSpin_->setToolTip(QStringLiteral("Сетевой адрес"));
    netAddrSpin_->setStatusTip(QStringLiteral("Сетевой адрес"));
    // The value is set before the signal is connected, so the starting value does not call
    // NetAddrSpinChange and write the settings back.
    netAddrSpin_->setValue(settings_.netAddress);
    connect(netAddrSpin_, &QSpinBox::valueChanged, this, &TMainFrm::NetAddrSpinChange);
    // The address box is enabled and disabled with the commands, through its action.
    bar->addWidget(netAddrSpin_)->setObjectName(QStringLiteral("NetAddrSpin"));

    AddButtons(this, bar, kToolsAfterAddress);
}

void TMainFrm::BuildStatusBar() {
    // These are minimum widths; panel 0 also stretches to take the remaining room.
    static constexpr int kWidths[3] = {320, 128, 50};
    for (int panel = 0; panel < 3; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(kWidths[panel]);
        statusPanels_[panel] = label;
    }
    // Panel 0 gives way to the hints of the menu and tool bar while they are shown.
    statusBar()->addWidget(statusPanels_[0], 1);
    // Permanent widgets sit at the right and are not covered by the hints; panel 1 carries the
    // connection text from ShowConnection.
    statusBar()->addPermanentWidget(statusPanels_[1]);
    statusBar()->addPermanentWidget(statusPanels_[2]);
}

QAction* TMainFrm::Command(const char* name) const {
    // findChild searches every descendant, so actions under the menus and the tool bar are found
    // too. It returns nullptr when no action has the name.
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TMainFrm::SetCommandsEnabled(const char* const* names, bool enabled) {
    // A name with no matching action is skipped without complaint.
    for (; *names; ++names)
        if (QAction* action = Command(*names)) action->setEnabled(enabled);
}

void TMainFrm::SetBusy(bool busy) {
    // The bar is reset on each switch, so a new job's progress starts from zero.
    progress_->setValue(0);
    progress_->setVisible(busy);
    SetCommandsEnabled(kBusyCommands, !busy);
    // Busy and stop commands are always set to opposite states: while a job runs, only the stop
    // commands are on.
    SetCommandsEnabled(kStopCommands, busy);
}

void TMainFrm::SetViewCommands(bool enabled) { SetCommandsEnabled(kViewCommands, enabled); }

void TMainFrm::SubWindowActivated(QMdiSubWindow* window) {
    // A null window comes when no child is active; the commands are then left as they were.
    if (!window) return;
    QWidget* child = window->widget();
    // A statistics window turns on every view command, and a current-readings or
    // technical-information window turns them all off. A table of records turns off only the
    // report and information subset, leaving NTek and ToolButtonTek as they were. Any other
    // window, such as the log, changes nothing.
    if (qobject_cast<TStatChildFrm*>(child))
        SetViewCommands(true);
    else if (qobject_cast<TTekForm*>(child) || qobject_cast<TTIForm*>(child))
        SetViewCommands(false);
    else if (qobject_cast<TStatViewForm*>(child))
        SetCommandsEnabled(kReportAndInfoCommands, false);
}

QMdiSubWindow* TMainFrm::AddChild(QWidget* child) {
    // The list is taken before the new window is added, so its length is the new window's place in
    // the cascade: with two visible windows, the new one gets index 2.
    const QList<QMdiSubWindow*> cascade = CascadeWindows();
    QMdiSubWindow* window = mdi_->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(MakeToolIcon(ToolIcon::Program));
    window->show();
    // A new window opens whole at its own size, next in the cascade above the log when there
    // is room, shrunk only to the frame.
    const QSize area = mdi_->viewport()->size();
    // The log is left out here because showEvent and N8 place it. An empty viewport, before the
    // frame is first shown, leaves the window where the area put it.
    if (child != log_ && !area.isEmpty())
        window->setGeometry(CascadePlace(FreeArea(area, LogRectangle()), area,
                                         window->sizeHint().expandedTo(window->size()),
                                         int(cascade.size()), CascadeStep()));
    mdi_->setActiveSubWindow(window);
    return window;
}

QRect TMainFrm::LogRectangle() const {
    // An empty rectangle lets FreeArea treat the whole viewport as free.
    if (!logWindow_ || logWindow_->isHidden() || logWindow_->isMinimized()) return {};
    return logWindow_->geometry();
}

QList<QMdiSubWindow*> TMainFrm::CascadeWindows() const {
    QList<QMdiSubWindow*> windows;
    // Creation order makes the oldest window come first.
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (window != logWindow_ && !window->isMinimized() && !window->isHidden())
            windows << window;
    return windows;
}

int TMainFrm::CascadeStep() const {
    // A cascade step is one title bar's height in pixels, in the area's own style.
    return mdi_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, mdi_);
}

void TMainFrm::FillWindowMenu() {
    // The list of open child windows follows the last separator, numbered as usual.
    const QList<QAction*> actions = windowMenu_->actions();
    // Starting two past N8 skips N8 and the separator after it; everything after that is the
    // previous fill's window items. With N18, a separator, N8 and a separator, removal starts at
    // index 4.
    for (qsizetype i = actions.indexOf(Command("N8")) + 2; i < actions.size(); ++i) {
        windowMenu_->removeAction(actions[i]);
        // Removing an action from a menu does not free it, so deleteLater does.
        actions[i]->deleteLater();
    }
    int number = 0;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        const QString caption = window->widget()->windowTitle();
        QAction* action = windowMenu_->addAction(
            number < 9 ? QStringLiteral("&%1 %2").arg(number + 1).arg(caption) : caption);
        ++number;
        action->setCheckable(true);
        // The checkmark marks the active child window.
        action->setChecked(window == mdi_->currentSubWindow());
        connect(action, &QAction::triggered, this, [this, target = QPointer(window)] {
            // The QPointer turns null if the window was closed and deleted after the menu was
            // filled; the item then does nothing.
            if (!target) return;
            // showNormal brings a minimized window back before it is made active.
            target->showNormal();
            mdi_->setActiveSubWindow(target);
        });
    }
}

}  // namespace quorlex
