// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "ComparisonWindow.h"

#include "DrugDrill.h"
#include "DrugNames.h"
#include "Platform.h"
#include "ToolWindowFit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

using namespace platform;
using morvasti::FormulaId;
using morvasti::kNoFormula;

namespace {

constexpr int kColumnWidth = 190;
// The rows the lists show where the screen has room, and the least.
constexpr int kFormulaRows = 6;
constexpr int kDrugRows = 10;
constexpr int kLeastRows = 2;

int RowHeight(const QListWidget *list)
{
    return QFontMetrics(list->font()).height() + 4;
}

// A formula's row: its name, and where two formulas share it, its entry too.
QString RowText(FormulaId id)
{
    const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
    const morvasti::Formula &f = *layer.FormulaAt(id);
    QString text = ToQString(f.name);
    if (layer.FormulasNamed(f.name).size() > 1)
        text += QStringLiteral("（%1）").arg(ToQString(f.entry));
    return text;
}

QListWidget *MakeList(QWidget *parent, const QString &name, const QString &accessible, const QString &description)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    list->setAccessibleDescription(description);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setUniformItemSizes(true);
    QFont font = parent->font();
    font.setFamilies({QStringLiteral("微软雅黑")});
    font.setPixelSize(15);
    list->setFont(font);
    list->setFixedWidth(kColumnWidth);
    list->setMinimumHeight(RowHeight(list) * kLeastRows + 2 * list->frameWidth());
    return list;
}

void Fill(QListWidget *list, const std::vector<morvasti::DrugId> &drugs)
{
    list->clear();
    for (const morvasti::DrugId d : drugs)
        list->addItem(ToQString(morvasti::CarriedDrugs().DrugName(d)));
}

} // namespace

ComparisonWindow::ComparisonWindow(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner)
{
    setObjectName(QStringLiteral("ComparisonWindow"));
    setWindowTitle(QStringLiteral("类方比较"));
    setAccessibleName(QStringLiteral("类方比较"));
    setModal(false);
    setFont(owner->font());

    const auto caption = [this](const QString &name, const QString &text) {
        auto *label = new TLabel(this);
        label->setObjectName(name);
        label->setText(text);
        label->setFixedWidth(kColumnWidth);
        return label;
    };
    const auto query = [this](const QString &name, const QString &accessible) {
        auto *edit = new TEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(accessible);
        edit->setAccessibleDescription(QStringLiteral("输入方名、方名的一部分或拼音首字母，上下键在下面的列表中选"));
        edit->setFixedWidth(kColumnWidth);
        edit->installEventFilter(this);
        return edit;
    };
    TLabel *firstCaption = caption(QStringLiteral("ComparisonFirstCaption"), QStringLiteral("甲方："));
    FirstQuery = query(QStringLiteral("ComparisonFirstQuery"), QStringLiteral("甲方"));
    firstCaption->setBuddy(FirstQuery);
    FirstList = MakeList(this, QStringLiteral("ComparisonFirstList"), QStringLiteral("甲方候选"),
                         QStringLiteral("与所输入相合的方剂"));
    TLabel *secondCaption = caption(QStringLiteral("ComparisonSecondCaption"), QStringLiteral("乙方："));
    SecondQuery = query(QStringLiteral("ComparisonSecondQuery"), QStringLiteral("乙方"));
    secondCaption->setBuddy(SecondQuery);
    SecondList = MakeList(this, QStringLiteral("ComparisonSecondList"), QStringLiteral("乙方候选"),
                          QStringLiteral("与所输入相合的方剂"));

    BothCaption = caption(QStringLiteral("ComparisonBothCaption"), QString());
    Both = MakeList(this, QStringLiteral("ComparisonBoth"), QStringLiteral("两方共有"),
                    QStringLiteral("两方都有的药"));
    OnlyFirstCaption = caption(QStringLiteral("ComparisonOnlyFirstCaption"), QString());
    OnlyFirst = MakeList(this, QStringLiteral("ComparisonOnlyFirst"), QStringLiteral("仅甲方有"),
                         QStringLiteral("只有甲方有的药"));
    OnlySecondCaption = caption(QStringLiteral("ComparisonOnlySecondCaption"), QString());
    OnlySecond = MakeList(this, QStringLiteral("ComparisonOnlySecond"), QStringLiteral("仅乙方有"),
                          QStringLiteral("只有乙方有的药"));
    BothCaption->setBuddy(Both);
    OnlyFirstCaption->setBuddy(OnlyFirst);
    OnlySecondCaption->setBuddy(OnlySecond);

    LayOut(firstCaption, secondCaption);

    m_first = Side{FirstQuery, FirstList, {}};
    m_second = Side{SecondQuery, SecondList, {}};
    for (Side *side : {&m_first, &m_second}) {
        connect(side->query, &QLineEdit::textChanged, this,
                Guarded([this, side] { Filter(*side, Chosen(*side)); }));
        connect(side->list, &QListWidget::currentRowChanged, this, Guarded([this] { Compare(); }));
        Filter(*side, kNoFormula);
    }
}

// The two choices above, the three lists of drugs under them; the tab order as they stand.
void ComparisonWindow::LayOut(TLabel *firstCaption, TLabel *secondCaption)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(firstCaption, 0, 0);
    grid->addWidget(FirstQuery, 1, 0);
    grid->addWidget(FirstList, 2, 0);
    grid->addWidget(secondCaption, 0, 2);
    grid->addWidget(SecondQuery, 1, 2);
    grid->addWidget(SecondList, 2, 2);
    grid->addWidget(OnlyFirstCaption, 3, 0);
    grid->addWidget(OnlyFirst, 4, 0);
    grid->addWidget(BothCaption, 3, 1);
    grid->addWidget(Both, 4, 1);
    grid->addWidget(OnlySecondCaption, 3, 2);
    grid->addWidget(OnlySecond, 4, 2);
    // The lists share what the screen leaves as their rows would have it.
    grid->setRowStretch(2, kFormulaRows - kLeastRows);
    grid->setRowStretch(4, kDrugRows - kLeastRows);
    setTabOrder(FirstQuery, FirstList);
    setTabOrder(FirstList, SecondQuery);
    setTabOrder(SecondQuery, SecondList);
    setTabOrder(SecondList, OnlyFirst);
    setTabOrder(OnlyFirst, Both);
    setTabOrder(Both, OnlySecond);
}

void ComparisonWindow::Open(FormulaId first)
{
    if (first != kNoFormula) {
        FirstQuery->setText(ToQString(morvasti::CarriedDrugs().FormulaAt(first)->name));
        Filter(m_first, first);
    }
    show();
    raise();
    activateWindow();
    SecondQuery->setFocus(Qt::ShortcutFocusReason);
    SecondQuery->selectAll();
}

FormulaId ComparisonWindow::First() const
{
    return Chosen(m_first);
}

FormulaId ComparisonWindow::Second() const
{
    return Chosen(m_second);
}

FormulaId ComparisonWindow::Chosen(const Side &side) const
{
    const int row = side.list->currentRow();
    return row >= 0 && row < static_cast<int>(side.shown.size()) ? side.shown[static_cast<std::size_t>(row)]
                                                                  : kNoFormula;
}

void ComparisonWindow::Filter(Side &side, FormulaId keep)
{
    const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
    const QString typed = side.query->text();
    side.shown.clear();
    QStringList rows;
    for (std::size_t id = 0; id < layer.Formulas().size(); ++id)
        if (NameMatches(layer.Formulas()[id].name, typed)) {
            side.shown.push_back(static_cast<FormulaId>(id));
            rows << RowText(static_cast<FormulaId>(id));
        }
    // The formula named as typed comes first, so that typing a whole name chooses it.
    const auto exact = std::stable_partition(side.shown.begin(), side.shown.end(), [&](FormulaId id) {
        return ToQString(layer.FormulaAt(id)->name) == typed.trimmed();
    });
    if (exact != side.shown.begin()) {
        rows.clear();
        for (const FormulaId id : side.shown)
            rows << RowText(id);
    }
    const QSignalBlocker quiet(side.list);
    side.list->clear();
    side.list->addItems(rows);
    const auto kept = std::find(side.shown.begin(), side.shown.end(), keep);
    if (!typed.trimmed().isEmpty() || kept != side.shown.end())
        side.list->setCurrentRow(kept != side.shown.end() ? static_cast<int>(kept - side.shown.begin())
                                                           : (side.shown.empty() ? -1 : 0));
    Compare();
}

void ComparisonWindow::Compare()
{
    const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
    const FormulaId first = First(), second = Second();
    const QString firstName = first == kNoFormula ? QStringLiteral("甲方") : ToQString(layer.FormulaAt(first)->name);
    const QString secondName = second == kNoFormula ? QStringLiteral("乙方") : ToQString(layer.FormulaAt(second)->name);
    if (first == kNoFormula || second == kNoFormula) {
        for (QListWidget *list : {Both, OnlyFirst, OnlySecond})
            list->clear();
        BothCaption->setText(QStringLiteral("两方共有："));
        OnlyFirstCaption->setText(QStringLiteral("仅%1有：").arg(firstName));
        OnlySecondCaption->setText(QStringLiteral("仅%1有：").arg(secondName));
        return;
    }
    const morvasti::FormulaComparison c = morvasti::CompareFormulas(*layer.FormulaAt(first), *layer.FormulaAt(second));
    Fill(Both, c.both);
    Fill(OnlyFirst, c.onlyFirst);
    Fill(OnlySecond, c.onlySecond);
    BothCaption->setText(QStringLiteral("两方共有 %1 味：").arg(c.both.size()));
    OnlyFirstCaption->setText(QStringLiteral("仅%1有 %2 味：").arg(firstName).arg(c.onlyFirst.size()));
    OnlySecondCaption->setText(QStringLiteral("仅%1有 %2 味：").arg(secondName).arg(c.onlySecond.size()));
}

bool ComparisonWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            for (Side *side : {&m_first, &m_second})
                if (watched == side->query) {
                    QCoreApplication::sendEvent(side->list, event);
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ComparisonWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        FitToScreen(this, RowHeight(Both) * (kFormulaRows + kDrugRows - 2 * kLeastRows));
        PlaceBeside(this, m_owner->parentWidget() ? m_owner->parentWidget() : m_owner);
    }
}
