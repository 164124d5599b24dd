// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "FindWindow.h"

#include "DrugIndexWindow.h"
#include "HitDelegate.h"
#include "HitListModel.h"
#include "MarkColours.h"
#include "PaneDocument.h"
#include "Platform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <limits>

using namespace platform;

namespace {

// Marks in the pane: the current hit, and the others as far as a screen above and below the
// part shown, at most this many, so that a query with a hit in every line stays quick.
constexpr int kMostMarks = 2000;

// Rows of the hits' list, and of the formulas' list below it when 按药名 lists them.
constexpr int kHitRows = 10;
constexpr int kFormulaRows = 3;

// What the window says of a query that cannot be taken as pinyin, beside its count.
QString QueryNote(morvasti::PinyinQueryKind kind, int hits)
{
    switch (kind) {
    case morvasti::PinyinQueryKind::Invalid:
        return hits == 0 ? QStringLiteral("没有可查的拼音") : QString();
    case morvasti::PinyinQueryKind::TooLong:
        return QStringLiteral("太长，未按拼音查找");
    default:
        return {};
    }
}

QColor CurrentMarkColour()
{
    return QColor(kFindCurrentMarkRgb);
}

QColor OtherMarkColour()
{
    return QColor(0xfb, 0xe8, 0x9e);
}

} // namespace

FindWindow::FindWindow(QWidget *owner, TPageControl *pages, std::function<TMemo *()> paneShown)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner), m_paneShown(std::move(paneShown)), m_hits(new HitListModel(this))
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("查找"));
    setAccessibleName(QStringLiteral("查找"));
    setModal(false);
    setFont(owner->font());

    TLabel *queryCaption = BuildQuery();
    BuildDrugFind(BuildHitList());
    LayOut(queryCaption);
    Connect(pages);
}

// The query, its caption and the two steps.
TLabel *FindWindow::BuildQuery()
{
    auto *queryCaption = new TLabel(this);
    queryCaption->setObjectName(QStringLiteral("FindQueryCaption"));
    queryCaption->setText(QStringLiteral("查找内容："));
    Query = new TEdit(this);
    Query->setObjectName(QStringLiteral("FindQuery"));
    Query->setAccessibleName(QStringLiteral("查找内容"));
    // A pasted query may be long; a line edit takes 32767 characters unless told otherwise.
    Query->setMaxLength(std::numeric_limits<int>::max());
    Query->setAccessibleDescription(QStringLiteral("输入要在原文中查找的文字"));
    queryCaption->setBuddy(Query);
    Previous = new TButton(this);
    Previous->setObjectName(QStringLiteral("FindPrevious"));
    Previous->setText(QStringLiteral("上一处"));
    Previous->setAccessibleDescription(QStringLiteral("选中上一处（Shift+Enter）"));
    Next = new TButton(this);
    Next->setObjectName(QStringLiteral("FindNext"));
    Next->setText(QStringLiteral("下一处"));
    Next->setAccessibleDescription(QStringLiteral("选中下一处（Enter）"));
    for (TButton *button : {Previous, Next})
        button->setMinimumSize(75, 25);

    return queryCaption;
}

// The count, the note and the list of every hit; gives the lists' font.
QFont FindWindow::BuildHitList()
{
    Counter = new TLabel(this);
    Counter->setObjectName(QStringLiteral("FindCounter"));
    // Read out by its text; the description says what the text is.
    Counter->setAccessibleDescription(QStringLiteral("查找结果：当前一处和总共几处"));
    // Room for the longest count, so that the window does not change its size while typing.
    Counter->setMinimumWidth(Counter->fontMetrics().horizontalAdvance(QStringLiteral("第 0000000 处，共 0000000 处")));
    Note = new TLabel(this);
    Note->setObjectName(QStringLiteral("FindNote"));
    Note->setAccessibleDescription(QStringLiteral("查找提示"));
    Note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ListCaption = new TLabel(this);
    ListCaption->setObjectName(QStringLiteral("FindListCaption"));
    ListCaption->setText(QStringLiteral("全部列出"));
    List = new QListView(this);
    List->setObjectName(QStringLiteral("FindList"));
    List->setAccessibleName(QStringLiteral("全部列出"));
    List->setAccessibleDescription(QStringLiteral("每处一行：分类、方剂和所在的一行；单击或回车即选中该处"));
    ListCaption->setBuddy(List);
    List->setModel(m_hits);
    List->setItemDelegate(new HitDelegate(List));
    List->setUniformItemSizes(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont rows = m_owner->font();
    rows.setFamilies({QStringLiteral("微软雅黑")});
    rows.setPixelSize(15);
    List->setFont(rows);
    m_rowHeight = QFontMetrics(rows).height() + 4;
    List->setMinimumSize(470, m_rowHeight * kHitRows + 2 * List->frameWidth());
    return rows;

}

// 按药名, the index of drugs and the list of the formulas that hold the drug.
void FindWindow::BuildDrugFind(const QFont &rows)
{
    ByDrug = new QCheckBox(this);
    ByDrug->setObjectName(QStringLiteral("FindByDrug"));
    ByDrug->setText(QStringLiteral("按药名(&Y)"));
    ByDrug->setAccessibleName(QStringLiteral("按药名"));
    ByDrug->setAccessibleDescription(
        QStringLiteral("按药名查找（Alt+Y）：找出原文写这味药的每一处，无论写作全名还是简称，并列出含此药的方剂"));
    DrugIndexButton = new TButton(this);
    DrugIndexButton->setObjectName(QStringLiteral("FindDrugIndex"));
    DrugIndexButton->setText(QStringLiteral("药名索引(&I)…"));
    DrugIndexButton->setAccessibleName(QStringLiteral("药名索引"));
    DrugIndexButton->setAccessibleDescription(QStringLiteral("打开药名索引（Alt+I）：每味药及含此药的方剂数，按拼音排列"));
    // As high as the count beside it, which the row would otherwise outgrow.
    DrugIndexButton->setMinimumWidth(
        std::max(75, DrugIndexButton->fontMetrics().horizontalAdvance(DrugIndexButton->text().remove(u'&')) + 16));
    DrugIndexButton->setMaximumHeight(Counter->sizeHint().height());
    ByDrug->setMaximumHeight(Counter->sizeHint().height());
    FormulaCaption = new TLabel(this);
    FormulaCaption->setObjectName(QStringLiteral("FindFormulaCaption"));
    FormulaList = new QListWidget(this);
    FormulaList->setObjectName(QStringLiteral("FindFormulas"));
    FormulaList->setAccessibleName(QStringLiteral("含此药的方剂"));
    FormulaList->setAccessibleDescription(
        QStringLiteral("每方一行：方名和原文写此药的一处，方中之药承自基础方的注明；单击或回车即选中该处"));
    FormulaCaption->setBuddy(FormulaList);
    FormulaList->setFont(rows);
    FormulaList->setUniformItemSizes(true);
    FormulaList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FormulaList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FormulaList->setMinimumSize(470, m_rowHeight * kFormulaRows + 2 * FormulaList->frameWidth());
    FormulaList->setMaximumHeight(m_rowHeight * kFormulaRows + 2 * FormulaList->frameWidth());
    FormulaCaption->hide();
    FormulaList->hide();

}

void FindWindow::LayOut(TLabel *queryCaption)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(queryCaption, 0, 0);
    grid->addWidget(Query, 0, 1);
    grid->addWidget(Previous, 0, 2);
    grid->addWidget(Next, 0, 3);
    // 按药名 and the index beside the count, the notes beside the list's caption: no row more
    // than a text find needs, so that the window still fits a small screen.
    grid->addWidget(Counter, 1, 0, 1, 2);
    grid->addWidget(ByDrug, 1, 2);
    grid->addWidget(DrugIndexButton, 1, 3);
    grid->addWidget(ListCaption, 3, 0, 1, 2);
    grid->addWidget(Note, 3, 2, 1, 2);
    grid->addWidget(List, 4, 0, 1, 4);
    grid->addWidget(FormulaCaption, 5, 0, 1, 4);
    grid->addWidget(FormulaList, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

}

void FindWindow::Connect(TPageControl *pages)
{
    connect(Query, &QLineEdit::textChanged, this, Guarded([this] { Search(); }));
    connect(Previous, &TButton::Click, this, Guarded([this] { Step(true); }));
    connect(Next, &TButton::Click, this, Guarded([this] { Step(false); }));
    // The accelerators are the window's own shortcuts: a button's mnemonic does not reach it on
    // every platform (Qt 6.4 on Linux lets Alt+letter pass by), and the two would be ambiguous.
    ByDrug->setShortcut({});
    DrugIndexButton->setShortcut({});
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Y), this), &QShortcut::activated, this,
            Guarded([this] { ByDrug->toggle(); }));
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_I), this), &QShortcut::activated, this,
            Guarded([this] { OpenDrugIndex(); }));
    connect(ByDrug, &QCheckBox::toggled, this, Guarded([this] { Search(); }));
    connect(DrugIndexButton, &TButton::Click, this, Guarded([this] { OpenDrugIndex(); }));
    connect(FormulaList, &QListWidget::itemClicked, this, Guarded([this](QListWidgetItem *item) {
                const int hit = item->data(Qt::UserRole).toInt();
                if (hit >= 0)
                    GoTo(hit);
            }));
    connect(List, &QListView::clicked, this, Guarded([this](const QModelIndex &index) { GoTo(index.row()); }));
    if (pages)
        connect(pages->TabBar(), &QTabBar::currentChanged, this, Guarded([this] { SetPane(m_paneShown()); }));
    if (pages)
        connect(pages->TabBar(), &QTabBar::currentChanged, this, Guarded([this] { SetPane(m_paneShown()); }));
}

FindWindow::~FindWindow()
{
    if (m_pane) {
        ShowSelectionWithoutFocus(false);
        m_document->SetMarks(PaneDocument::Layer::Find, {});
    }
}

bool FindWindow::Stale() const
{
    return !m_document || !m_document->IsCurrent(m_hits->Text());
}

void FindWindow::SetPane(TMemo *pane)
{
    if (pane == m_pane)
        return;
    if (m_pane) {
        ShowSelectionWithoutFocus(false);
        m_document->SetMarks(PaneDocument::Layer::Find, {});
    }
    for (const QMetaObject::Connection &c : m_paneConnections)
        disconnect(c);
    m_paneConnections.clear();
    m_pane = pane;
    m_document = PaneDocument::Of(pane);
    if (!m_pane)
        return;
    // The hits are stale from the moment the text changes (the document's revision), before the
    // text reports its change: the caret moves during an edit.
    const auto selectionMoved = [this] {
        if (isVisible() && !Stale()) {
            ShowCurrent();
            UpdateMarks();
        }
    };
    const auto scrolled = [this] {
        if (isVisible() && !Stale())
            UpdateMarks();
    };
    m_paneConnections
        << connect(m_pane, &QPlainTextEdit::textChanged, this, Guarded([this] {
               if (isVisible())
                   Search();
           }))
        << connect(m_pane, &QPlainTextEdit::selectionChanged, this, Guarded(selectionMoved))
        << connect(m_pane, &QPlainTextEdit::cursorPositionChanged, this, Guarded(selectionMoved))
        << connect(m_pane->verticalScrollBar(), &QScrollBar::valueChanged, this, Guarded(scrolled))
        << connect(m_pane->verticalScrollBar(), &QScrollBar::rangeChanged, this, Guarded(scrolled));
    if (isVisible())
        Search();
}

void FindWindow::Open()
{
    SetPane(m_paneShown());
    if (m_pane) {
        const QString selected = m_pane->textCursor().selectedText();
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) &&
            !selected.contains(QChar::LineSeparator))
            Query->setText(selected);
    }
    show();
    raise();
    activateWindow();
    SearchIfStale();
    ShowCurrent();
    UpdateMarks();
    Query->setFocus(Qt::ShortcutFocusReason);
    Query->selectAll();
    // The text's readings made once the window is up, so that no query typed in pinyin waits for
    // them (a find over readings no one kept costs several times a find of the characters).
    QTimer::singleShot(0, this, Guarded([this] {
        if (m_pane && !Stale())
            m_hits->KeepReadings();
    }));
}

void FindWindow::Search()
{
    if (!m_pane)
        return;
    if (ByDrug->isChecked())
        m_hits->SearchByDrug(m_document->Current(), Query->text());
    else
        m_hits->Search(m_document->Current(), Query->text());
    Note->setText(NoteText());
    ShowFormulas();
    ShowCurrent();
    UpdateMarks();
}

QString FindWindow::NoteText() const
{
    if (Query->text().isEmpty())
        return {};
    // Places of the carried verse that the text no longer holds as they were: an edited line
    // names no drug.
    if (m_hits->ByDrug() && m_hits->DrugFound().carriedPlaces > static_cast<std::size_t>(m_hits->Count()))
        return QStringLiteral("改动过的行不按药名查找");
    return QueryNote(m_hits->QueryKind(), m_hits->Count());
}

void FindWindow::ShowFormulas()
{
    const bool shown = m_hits->ByDrug() && !m_hits->DrugFound().lookup.drugs.empty();
    FormulaList->clear();
    if (shown) {
        const morvasti::DrugFind &found = m_hits->DrugFound();
        const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
        QStringList names;
        for (const morvasti::DrugId drug : found.lookup.drugs)
            names << ToQString(layer.DrugName(drug));
        FormulaCaption->setText(QStringLiteral("含%1的方剂：共 %2 方").arg(names.join(QStringLiteral("、"))).arg(found.formulas.size()));
        for (const morvasti::DrugFormulaPlace &place : found.formulas) {
            // The base it has the drug from right after its name, where a long row still shows it.
            QString text = ToQString(layer.FormulaAt(place.formula)->name);
            if (place.placeOf != place.formula)
                text += QStringLiteral("（承%1）").arg(ToQString(layer.FormulaAt(place.placeOf)->name));
            text += QStringLiteral("　");
            if (place.hit >= 0)
                text += m_hits->RowAt(place.hit).text;
            else
                text += QStringLiteral("（写此药的行已改动，不按药名查找）");
            auto *item = new QListWidgetItem(text, FormulaList);
            item->setData(Qt::UserRole, place.hit);
            item->setSizeHint(QSize(0, m_rowHeight)); // whole rows in the list's height
        }
    }
    // The formulas take rows of the hits' list: the window keeps about its height.
    const int hitsHeight = m_rowHeight * (shown ? kHitRows - kFormulaRows - 2 : kHitRows) + 2 * List->frameWidth();
    List->setMinimumHeight(hitsHeight);
    List->setMaximumHeight(shown ? hitsHeight : QWIDGETSIZE_MAX);
    FormulaCaption->setVisible(shown);
    FormulaList->setVisible(shown);
}

void FindWindow::OpenDrugIndex()
{
    if (!m_drugIndex) {
        m_drugIndex = new DrugIndexWindow(this);
        connect(m_drugIndex, &DrugIndexWindow::Chosen, this, Guarded([this](const QString &name) {
                    {
                        const QSignalBlocker quietBox(ByDrug);
                        const QSignalBlocker quietQuery(Query);
                        ByDrug->setChecked(true);
                        Query->setText(name);
                    }
                    Search();
                    m_drugIndex->hide();
                    activateWindow();
                    Step(false);
                }));
    }
    m_drugIndex->Open();
}

void FindWindow::SearchIfStale()
{
    if (Stale())
        Search();
}

int FindWindow::CurrentHit() const
{
    if (!m_pane || Stale())
        return -1;
    return m_hits->HitExactly(m_pane->SelStart(), m_pane->SelLength());
}

void FindWindow::ShowCurrent()
{
    const int count = m_hits->Count();
    const int current = CurrentHit();
    if (Query->text().isEmpty())
        Counter->clear();
    else if (m_hits->ByDrug() && m_hits->DrugFound().lookup.drugs.empty())
        Counter->setText(ToQString(morvasti::kNoSuchDrugText));
    else if (count == 0)
        Counter->setText(QStringLiteral("找不到"));
    else if (current >= 0)
        Counter->setText(QStringLiteral("第 %1 处，共 %2 处").arg(current + 1).arg(count));
    else
        Counter->setText(QStringLiteral("共 %1 处").arg(count));
    if (current >= 0) {
        const QModelIndex index = m_hits->index(current);
        List->setCurrentIndex(index);
        List->scrollTo(index);
    } else {
        List->clearSelection();
    }
}

void FindWindow::Step(bool backwards)
{
    if (!m_pane)
        SetPane(m_paneShown());
    if (!m_pane)
        return;
    SearchIfStale();
    Note->setText(NoteText());
    const int count = m_hits->Count();
    if (count == 0) {
        ShowCurrent();
        return;
    }
    const int current = CurrentHit();
    int target = 0;
    if (current >= 0) {
        target = backwards ? current - 1 : current + 1;
    } else {
        const int first = m_hits->FirstAtOrAfter(m_pane->SelStart());
        target = backwards ? first - 1 : first;
    }
    if (target >= count) {
        target = 0;
        Note->setText(QStringLiteral("已从开头继续"));
    } else if (target < 0) {
        target = count - 1;
        Note->setText(QStringLiteral("已从结尾继续"));
    }
    GoTo(target);
}

void FindWindow::GoTo(int row)
{
    SearchIfStale();
    if (!m_pane || row < 0 || row >= m_hits->Count())
        return;
    const morvasti::Occurrence hit = m_hits->Hit(row);
    m_pane->ShowAtTop(m_hits->EntryLineStartOf(row), 0);
    if (!IsVisibleInPane(hit.start) || !IsVisibleInPane(hit.start + hit.length))
        m_pane->ShowAtTop(m_hits->LineStartOf(row), 0);
    m_pane->SetSelStart(hit.start);
    m_pane->SetSelLength(hit.length);
    ShowCurrent();
    UpdateMarks();
}

bool FindWindow::IsVisibleInPane(int wholeTextPosition) const
{
    QTextCursor at(m_pane->document());
    at.setPosition(m_pane->DocumentPosition(wholeTextPosition));
    const QRect caret = m_pane->cursorRect(at);
    return caret.top() >= 0 && caret.bottom() < m_pane->viewport()->height();
}

void FindWindow::UpdateMarks()
{
    // Setting the marks can lay out lines that were not laid out yet (after a change of size or
    // of the space above the lines); a wrapped one changes the pane's scroll range, whose signal
    // comes back here while the pane still holds the marks it is replacing: marked again after.
    if (m_marking) {
        m_markAgain = true;
        return;
    }
    m_marking = true;
    do {
        m_markAgain = false;
        SetMarks();
    } while (m_markAgain);
    m_marking = false;
}

void FindWindow::SetMarks()
{
    if (!m_pane)
        return;
    ShowSelectionWithoutFocus(isVisible());
    QList<QTextEdit::ExtraSelection> marks;
    const int count = m_hits->Count();
    if (isVisible() && !Stale() && count > 0) {
        const QWidget *view = m_pane->viewport();
        const int top = m_pane->WholeTextPosition(m_pane->cursorForPosition(QPoint(0, 0)).position());
        const int bottom = m_pane->WholeTextPosition(
            m_pane->cursorForPosition(QPoint(view->width() - 1, view->height() - 1)).position());
        const int screen = std::max(1, bottom - top);
        const int current = CurrentHit();
        if (current >= 0)
            marks << m_document->Mark(m_hits->Hit(current).start, m_hits->Hit(current).length,
                                      CurrentMarkColour());
        for (int row = m_hits->FirstEndingAfter(std::max(0, top - screen));
             row < count && m_hits->Hit(row).start <= bottom + screen && marks.size() < kMostMarks; ++row)
            if (row != current)
                marks << m_document->Mark(m_hits->Hit(row).start, m_hits->Hit(row).length, OtherMarkColour());
    }
    m_document->SetMarks(PaneDocument::Layer::Find, std::move(marks));
}

void FindWindow::ShowSelectionWithoutFocus(bool show)
{
    if (show == m_paletteLent)
        return;
    if (show) {
        m_panePalette = m_pane->palette();
        QPalette lent = m_panePalette;
        lent.setColor(QPalette::Inactive, QPalette::Highlight, CurrentMarkColour());
        lent.setColor(QPalette::Inactive, QPalette::HighlightedText,
                      m_panePalette.color(QPalette::Active, QPalette::Text));
        m_pane->setPalette(lent);
    } else {
        m_pane->setPalette(m_panePalette);
    }
    m_paletteLent = show;
}

void FindWindow::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (List->hasFocus()) {
            if (List->currentIndex().isValid())
                GoTo(List->currentIndex().row());
        } else {
            Step(shift);
        }
        return;
    case Qt::Key_F3:
        Step(shift);
        return;
    case Qt::Key_F:
        if (event->modifiers() & Qt::ControlModifier) {
            Query->setFocus(Qt::ShortcutFocusReason);
            Query->selectAll();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void FindWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        PlaceBeside(this, m_owner);
    }
}

void FindWindow::done(int result)
{
    QDialog::done(result);
    UpdateMarks();
    if (m_pane) {
        m_owner->window()->activateWindow();
        m_pane->setFocus(Qt::OtherFocusReason);
    }
}
