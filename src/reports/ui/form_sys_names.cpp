/*
 * A dialog with two tabbed two-column grids, one per meter model: column 1 shows the built-in type
 * names and column 2 the names held in the settings. The constructor lays out the widgets and
 * fills both grids once through FormCreate, so the grids are not refilled on later showings. Save
 * copies column 2 back into settings_, writes the "SystemNames" section through WriteSystemNames
 * and accepts. Close rejects without touching the settings.
 */
#include "reports/ui/form_sys_names.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "shell/ui/widget_kit.h"

namespace quorlex {

namespace {

// FillGrid and TakeNames index rows by type code without a bounds check, so this count must be at
// least the larger name count (13 for Orla).
constexpr int kGridRows = 15;  // below the heading row
constexpr int kColumnWidth = 192;

// The built-in type names of a model, as a missing settings file gives them.
std::vector<std::string> PassportNames(Model model) {
    // These come from the defaults, never from the file, so column 1 always shows the names a
    // missing settings file would give.
    return SystemTypeNames(DefaultAppSettings(), model);
}

QTableWidget* Grid(QWidget* parent, const char* name) {
    auto* grid = Named(new QTableWidget(kGridRows, 2, parent), QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("По паспорту"), QStringLiteral("Отображаемые в отчете")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // Any click or keystroke opens an editor; the passport column stays locked only through its
    // item flags.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The width leaves room for both 192-pixel columns, 408 pixels in all.
    grid->setMinimumSize(2 * kColumnWidth + 24, 240);
    for (int row = 0; row < kGridRows; ++row) {
        // The passport column is fixed: shown, never edited.
        auto* passport = new QTableWidgetItem;
        // With only ItemIsEnabled the cell is neither selectable nor editable, so AllEditTriggers
        // cannot open it.
        passport->setFlags(Qt::ItemIsEnabled);
        passport->setBackground(grid->palette().window());
        grid->setItem(row, 0, passport);
        // Every row gets items in both columns, even rows past the name count, so item() finds an
        // item for any row from 0 to 14.
        grid->setItem(row, 1, new QTableWidgetItem);
    }
    return grid;
}

void FillGrid(QTableWidget* grid, const std::vector<std::string>& passport,
              const std::vector<std::string>& shown) {
    // Both lists come from the same model's arrays, so they have the same length. Brena's 10 names
    // fill rows 0 to 9, and rows 10 to 14 stay blank.
    for (std::size_t code = 0; code < passport.size(); ++code) {
        grid->item(int(code), 0)->setText(QString::fromStdString(passport[code]));
        grid->item(int(code), 1)->setText(QString::fromStdString(shown[code]));
    }
}

template <std::size_t N>
void TakeNames(const QTableWidget* grid, std::array<std::string, N>& names) {
    // N is the array size (10 or 13), so only column 1 of the rows that hold names is read; text
    // typed into the extra rows is dropped.
    for (std::size_t code = 0; code < N; ++code)
        names[code] = grid->item(int(code), 1)->text().toStdString();
}

}  // namespace

TFormSysNames::TFormSysNames(AppSettings& settings, IniFile& ini, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      ini_(ini),
      brena_(Grid(this, "StringGridBrena")),
      orla_(Grid(this, "StringGridOrla")) {
    setObjectName(QStringLiteral("FormSysNames"));
    setWindowTitle(QStringLiteral("Названия систем"));

    auto* pages = Named(new QTabWidget(this), QStringLiteral("PageControl1"));
    pages->addTab(brena_, QStringLiteral("Vesko-Brena"));
    pages->addTab(orla_, QStringLiteral("Vesko-Orla"));

    auto* save =
        Named(new QPushButton(QStringLiteral("Сохранить"), this), QStringLiteral("ButtonSave"));
    auto* close =
        Named(new QPushButton(QStringLiteral("Закрыть"), this), QStringLiteral("ButtonLoad"));
    // With autoDefault off, pressing Enter to finish a cell edit does not press Save or Close.
    save->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TFormSysNames::ButtonSaveClick);
    // Close only rejects: nothing is stored or written.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    // This has to run after Grid has created every item, because FillGrid sets text on existing
    // items.
    FormCreate();
}

void TFormSysNames::FormCreate() {
    FillGrid(brena_, PassportNames(Model::Brena), SystemTypeNames(settings_, Model::Brena));
    FillGrid(orla_, PassportNames(Model::Orla), SystemTypeNames(settings_, Model::Orla));
}

void TFormSysNames::ButtonSaveClick() {
    // Leaving the current cell hands an open editor's text to the grid first.
    for (QTableWidget* grid : {brena_, orla_}) grid->setCurrentIndex(QModelIndex());
    // settings_ is updated before the write so that WriteSystemNames stores the names just taken
    // from the grids.
    TakeNames(brena_, settings_.brenaNames);
    TakeNames(orla_, settings_.orlaNames);
    WriteSystemNames(ini_, settings_);
    accept();
}

}  // namespace quorlex
