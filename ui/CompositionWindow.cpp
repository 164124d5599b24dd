// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CompositionWindow.h"

#include "ComparisonWindow.h"
#include "DrugNames.h"
#include "PaneDocument.h"
#include "Platform.h"
#include "ToolWindowFit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

using namespace platform;
using morvasti::FormulaId;
using morvasti::kNoFormula;

namespace {

// The composition layer's marks: a quiet blue, apart from find's yellow and orange.
QColor PlaceMarkColour()
{
    return QColor(0xc6, 0xe2, 0xf5);
}

// The width of the window's column of text, in the window's font.
constexpr int kColumnWidth = 310;
// The formulas derived from one are listed on at most this many lines.
constexpr int kDerivedLines = 2;
// The drugs' list shows this many rows where the screen has room, and no fewer than the least.
constexpr int kDrugRows = 12;
constexpr int kLeastDrugRows = 3;

// Where the caret's line stands in an entry's formulas: the one it names by its name, else by
// all its changes to its base, else the entry's own (the first).
std::size_t FormulaOfLine(const std::vector<FormulaId> &formulas, std::u16string_view line)
{
    const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
    std::size_t best = formulas.size();
    std::size_t bestAt = std::u16string_view::npos;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const std::u16string_view at = layer.FormulaAt(formulas[i])->name;
        const auto found = line.find(FormulaStem(at));
        if (found != std::u16string_view::npos && found < bestAt) {
            best = i;
            bestAt = found;
        }
    }
    if (best < formulas.size())
        return best;
    std::vector<morvasti::DrugId> named;
    for (const morvasti::DrugMention &m : layer.MentionsOf(line))
        named.push_back(m.drug);
    const auto namedHere = [&named](morvasti::DrugId d) {
        return std::find(named.begin(), named.end(), d) != named.end();
    };
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const morvasti::Formula &f = *layer.FormulaAt(formulas[i]);
        if (f.base != kNoFormula && !(f.added.empty() && f.removed.empty()) &&
            std::all_of(f.added.begin(), f.added.end(), namedHere) &&
            std::all_of(f.removed.begin(), f.removed.end(), namedHere))
            return i;
    }
    return 0;
}

// The entry of the text that holds the line (its entry line or one of its verse lines), or -1.
int EntryAtLine(const morvasti::VerseEntries &entries, int line)
{
    const auto after = std::upper_bound(entries.entries.begin(), entries.entries.end(), line,
                                        [](int l, const morvasti::VerseEntry &e) { return l < e.line; });
    if (after == entries.entries.begin())
        return -1;
    const morvasti::VerseEntry &entry = *(after - 1);
    if (line > entry.verse.back().line)
        return -1;
    return static_cast<int>(after - 1 - entries.entries.begin());
}

QString Names(const std::vector<morvasti::DrugId> &drugs)
{
    QStringList out;
    for (const morvasti::DrugId d : drugs)
        out << ToQString(morvasti::CarriedDrugs().DrugName(d));
    return out.join(QLatin1Char(' '));
}

QString DecoctingMeaning()
{
    return QStringLiteral("煎加：煎药或服药时才加入的药，如煎加姜枣、茶调");
}

} // namespace

CompositionWindow::CompositionWindow(QWidget *owner, TPageControl *pages, TMemo *versePane,
                                     std::function<TMemo *()> paneShown)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner), m_verse(versePane), m_paneShown(std::move(paneShown)),
      m_document(PaneDocument::Of(versePane))
{
    setObjectName(QStringLiteral("CompositionWindow"));
    setWindowTitle(QStringLiteral("组成"));
    setAccessibleName(QStringLiteral("组成"));
    setModal(false);
    setFont(owner->font());

    TLabel *choiceCaption = BuildTitle();
    BuildDrugs();
    BuildNotes();
    LayOut(choiceCaption);
    Connect(pages);
}

// The formula's name and the choice among the entry's formulas.
TLabel *CompositionWindow::BuildTitle()
{
    Title = new TLabel(this);
    Title->setObjectName(QStringLiteral("CompositionTitle"));
    Title->setAccessibleDescription(QStringLiteral("光标所在的方剂"));
    QFont titleFont = font();
    if (titleFont.pixelSize() > 0)
        titleFont.setPixelSize(titleFont.pixelSize() * 7 / 5);
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    Title->setFont(titleFont);
    Title->setMinimumWidth(kColumnWidth);

    auto *choiceCaption = new TLabel(this);
    choiceCaption->setObjectName(QStringLiteral("CompositionChoiceCaption"));
    choiceCaption->setText(QStringLiteral("本条诸方："));
    FormulaChoice = new TComboBox(this);
    FormulaChoice->setObjectName(QStringLiteral("CompositionChoice"));
    FormulaChoice->setAccessibleName(QStringLiteral("本条诸方"));
    FormulaChoice->setAccessibleDescription(QStringLiteral("光标所在一条方歌所载的各方，选一方看它的组成"));
    choiceCaption->setBuddy(FormulaChoice);

    Derivation = new TLabel(this);
    Derivation->setObjectName(QStringLiteral("CompositionDerivation"));
    Derivation->setAccessibleDescription(QStringLiteral("由哪一方加减而成"));
    Derivation->setWordWrap(true);

    return choiceCaption;
}

void CompositionWindow::BuildDrugs()
{
    DrugsCaption = new TLabel(this);
    DrugsCaption->setObjectName(QStringLiteral("CompositionDrugsCaption"));
    DrugsCaption->setText(QStringLiteral("药物（按方歌次序）："));
    Drugs = new QListWidget(this);
    Drugs->setObjectName(QStringLiteral("CompositionDrugs"));
    Drugs->setAccessibleName(QStringLiteral("药物"));
    Drugs->setAccessibleDescription(QStringLiteral("每味一行：全名和读音；单击或回车即在原文中标出此药各处"));
    DrugsCaption->setBuddy(Drugs);
    Drugs->setSelectionMode(QAbstractItemView::SingleSelection);
    Drugs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Drugs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Drugs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Drugs->setUniformItemSizes(true);
    QFont rows = m_owner->font();
    rows.setFamilies({QStringLiteral("微软雅黑")});
    rows.setPixelSize(15);
    Drugs->setFont(rows);
    m_drugRowHeight = QFontMetrics(rows).height() + 4;
    Drugs->setMinimumSize(kColumnWidth, m_drugRowHeight * kLeastDrugRows + 2 * Drugs->frameWidth());

}

// The notes under the drugs and the button to compare.
void CompositionWindow::BuildNotes()
{
    DecoctingNote = new TLabel(this);
    DecoctingNote->setObjectName(QStringLiteral("CompositionDecoctingNote"));
    DecoctingNote->setMinimumHeight(DecoctingNote->fontMetrics().lineSpacing());

    Derived = new TLabel(this);
    Derived->setObjectName(QStringLiteral("CompositionDerived"));
    Derived->setAccessibleDescription(QStringLiteral("由本方加减而成的方剂"));
    Derived->setWordWrap(true);
    Derived->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Derived->setMinimumHeight(Derived->fontMetrics().lineSpacing() * kDerivedLines);

    Note = new TLabel(this);
    Note->setObjectName(QStringLiteral("CompositionNote"));
    Note->setAccessibleDescription(QStringLiteral("组成提示"));
    Note->setWordWrap(true);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Note->setMinimumHeight(Note->fontMetrics().lineSpacing() * 2);

    CompareButton = new TButton(this);
    CompareButton->setObjectName(QStringLiteral("CompositionCompare"));
    CompareButton->setText(QStringLiteral("类方比较…"));
    CompareButton->setAccessibleDescription(QStringLiteral("把本方与另一方并列比较"));
    CompareButton->setMinimumSize(90, 25);
    CompareButton->setAutoDefault(false);

    for (TLabel *label : {Derivation, DecoctingNote, Derived, Note})
        label->setFixedWidth(kColumnWidth);

}

void CompositionWindow::LayOut(TLabel *choiceCaption)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(Title, 0, 0, 1, 2);
    grid->addWidget(choiceCaption, 1, 0);
    grid->addWidget(FormulaChoice, 1, 1);
    grid->addWidget(Derivation, 2, 0, 1, 2);
    grid->addWidget(DrugsCaption, 3, 0, 1, 2);
    grid->addWidget(Drugs, 4, 0, 1, 2);
    grid->addWidget(DecoctingNote, 5, 0, 1, 2);
    grid->addWidget(Derived, 6, 0, 1, 2);
    grid->addWidget(Note, 7, 0, 1, 2);
    grid->addWidget(CompareButton, 8, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);

}

void CompositionWindow::Connect(TPageControl *pages)
{
    connect(FormulaChoice, &QComboBox::currentIndexChanged, this, Guarded([this](int index) {
        if (!m_choosing)
            Choose(index);
    }));
    connect(Drugs, &QListWidget::itemClicked, this,
            Guarded([this](QListWidgetItem *item) { MarkDrug(Drugs->row(item)); }));
    connect(CompareButton, &TButton::Click, this, Guarded([this] { OpenComparison(); }));
    const auto follow = [this] {
        if (isVisible())
            FollowCaret();
    };
    connect(m_verse, &QPlainTextEdit::cursorPositionChanged, this, Guarded(follow));
    connect(m_verse, &QPlainTextEdit::textChanged, this, Guarded(follow));
    if (pages)
        connect(pages->TabBar(), &QTabBar::currentChanged, this, Guarded(follow));
}

CompositionWindow::~CompositionWindow()
{
    ClearMarks();
}

void CompositionWindow::Open()
{
    show();
    raise();
    activateWindow();
    m_readLine = -1;
    FollowCaret();
    Drugs->setFocus(Qt::ShortcutFocusReason);
}

void CompositionWindow::FollowCaret()
{
    const bool verse = m_paneShown() == m_verse;
    const int line = m_verse->textCursor().blockNumber();
    if (verse == m_readVerse && line == m_readLine && m_document->Revision() == m_readRevision)
        return;
    m_readVerse = verse;
    m_readLine = line;
    m_readRevision = m_document->Revision();
    ClearMarks();
    if (!verse) {
        ShowNothing(QStringLiteral("光标不在方歌中"));
        return;
    }
    const std::shared_ptr<const PaneText> text = m_document->Current();
    const morvasti::VerseEntries &entries = text->Entries();
    const int at = EntryAtLine(entries, line);
    if (at < 0) {
        const QString lineText = m_verse->document()->findBlockByNumber(line).text();
        const bool verseLine = morvasti::ReadShapeLine(View(lineText)).kind == morvasti::LineKind::Verse;
        ShowNothing(verseLine ? QStringLiteral("此行不在任何一方之下：上面的方名一行已改动或删去，不知此行所载的药")
                              : QStringLiteral("光标不在方歌中"));
        return;
    }
    const morvasti::VerseEntry &entry = entries.entries[static_cast<std::size_t>(at)];
    const morvasti::BookDifference difference = morvasti::DifferenceFromBook(entries, at);
    if (!difference.book) {
        ShowNothing(QStringLiteral("本条的方名或所在的类已改动，不知其组成和所载的药"));
        return;
    }
    m_entryFrom = entry.lineStart;
    const morvasti::VerseLine &last = entry.verse.back();
    m_entryTo = last.secondStart + static_cast<int>(last.second.size());
    if (last.second.empty())
        m_entryTo = last.lineStart + static_cast<int>(last.first.size());
    m_choices = morvasti::CarriedDrugs().FormulasOfEntry(
        morvasti::EntryCode(morvasti::BookEntries(), *difference.book), difference.book->name);
    if (m_choices.empty()) {
        ShowNothing(QStringLiteral("本条没有可知的组成"));
        return;
    }
    m_choosing = true;
    FormulaChoice->clear();
    for (const FormulaId id : m_choices)
        FormulaChoice->addItem(ToQString(morvasti::CarriedDrugs().FormulaAt(id)->name));
    FormulaChoice->setEnabled(m_choices.size() > 1);
    m_choosing = false;

    const int verseIndex = line - entry.line - 1;
    const bool changed = verseIndex >= 0 &&
                         std::find(difference.lines.begin(), difference.lines.end(), verseIndex) !=
                             difference.lines.end();
    m_lineNote = changed ? QStringLiteral("光标所在的一行已改动，不知此行所载的药；下面是本方原有的组成")
                         : QString();
    std::size_t chosen = 0;
    if (verseIndex >= 0 && !changed)
        chosen = FormulaOfLine(m_choices, View(m_verse->document()->findBlockByNumber(line).text()));
    Choose(static_cast<int>(chosen));
}

void CompositionWindow::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_choices.size()))
        return;
    if (FormulaChoice->currentIndex() != index) {
        m_choosing = true;
        FormulaChoice->setCurrentIndex(index);
        m_choosing = false;
    }
    ClearMarks();
    ShowFormula(m_choices[static_cast<std::size_t>(index)]);
}

void CompositionWindow::ShowFormula(FormulaId id)
{
    const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
    const morvasti::Formula &formula = *layer.FormulaAt(id);
    m_shown = id;
    const QString name = ToQString(formula.name);
    Title->setText(name);
    if (formula.base != kNoFormula) {
        QString derivation = name + QStringLiteral(" = ") + ToQString(layer.FormulaAt(formula.base)->name);
        if (!formula.removed.empty())
            derivation += QStringLiteral(" − ") + Names(formula.removed);
        if (!formula.added.empty())
            derivation += QStringLiteral(" + ") + Names(formula.added);
        Derivation->setText(derivation);
    } else {
        Derivation->setText(QStringLiteral("本方不由他方加减而成"));
    }
    Drugs->clear();
    bool decocting = false;
    for (const morvasti::FormulaDrug &d : formula.drugs) {
        QString row = ToQString(layer.DrugName(d.drug)) + QStringLiteral("　") + DrugReading(layer.DrugName(d.drug));
        if (d.atDecocting)
            row += QStringLiteral("　（煎加）");
        decocting = decocting || d.atDecocting;
        Drugs->addItem(row);
    }
    DrugsCaption->setText(QStringLiteral("药物 %1 味（按方歌次序）：").arg(formula.drugs.size()));
    // The line stays when empty, so that the window keeps its size as the caret moves.
    DecoctingNote->setText(decocting ? DecoctingMeaning() : QString());

    QStringList derived;
    for (const FormulaId d : formula.derived)
        derived << ToQString(layer.FormulaAt(d)->name);
    QString text = derived.isEmpty() ? QStringLiteral("没有由本方加减而成的方")
                                     : QStringLiteral("由本方加减而成：") + derived.join(QStringLiteral("、"));
    // The list ends in "等 N 方" where it would need more lines than its room.
    const QFontMetrics metrics = Derived->fontMetrics();
    const auto fits = [&](const QString &t) {
        return metrics.boundingRect(QRect(0, 0, kColumnWidth, 10000), Qt::TextWordWrap, t).height() <=
               metrics.lineSpacing() * kDerivedLines;
    };
    for (qsizetype shown = derived.size() - 1; shown > 0 && !fits(text); --shown)
        text = QStringLiteral("由本方加减而成：") + derived.mid(0, shown).join(QStringLiteral("、")) +
               QStringLiteral(" 等 %1 方").arg(derived.size());
    Derived->setText(text);
    Note->setText(m_lineNote.isEmpty() ? QStringLiteral("单击药名或按回车，即在原文中标出此药各处") : m_lineNote);
    CompareButton->setEnabled(true);
    if (Drugs->count() > 0)
        Drugs->setCurrentRow(0);
}

void CompositionWindow::ShowNothing(const QString &note)
{
    m_shown = kNoFormula;
    m_choices.clear();
    m_lineNote.clear();
    m_entryFrom = m_entryTo = -1;
    m_choosing = true;
    FormulaChoice->clear();
    FormulaChoice->setEnabled(false);
    m_choosing = false;
    Title->setText(QStringLiteral("（无）"));
    Derivation->clear();
    Drugs->clear();
    DrugsCaption->setText(QStringLiteral("药物（按方歌次序）："));
    DecoctingNote->clear();
    Derived->clear();
    Note->setText(note);
    CompareButton->setEnabled(false);
}

void CompositionWindow::MarkDrug(int row)
{
    if (m_shown == kNoFormula)
        return;
    const morvasti::Formula &formula = *morvasti::CarriedDrugs().FormulaAt(m_shown);
    if (row < 0 || row >= static_cast<int>(formula.drugs.size()))
        return;
    const morvasti::DrugId drug = formula.drugs[static_cast<std::size_t>(row)].drug;
    const std::shared_ptr<const PaneText> text = m_document->Current();
    const std::vector<morvasti::DrugMention> places = morvasti::CarriedDrugs().PlacesOf(text->View(), drug);
    QList<QTextEdit::ExtraSelection> marks;
    for (const morvasti::DrugMention &place : places)
        marks << m_document->Mark(place.start, place.length, PlaceMarkColour());
    m_document->SetMarks(PaneDocument::Layer::Composition, std::move(marks));
    const QString name = ToQString(morvasti::CarriedDrugs().DrugName(drug));
    QString note;
    if (places.empty()) {
        note = QStringLiteral("原文中没有写出%1的地方（由他方传来，或所在的行已改动）").arg(name);
    } else {
        note = QStringLiteral("%1：原文中 %2 处，已标出").arg(name).arg(places.size());
        const auto inEntry = std::find_if(places.begin(), places.end(), [this](const morvasti::DrugMention &m) {
            return m.start >= m_entryFrom && m.start < m_entryTo;
        });
        ScrollToShow(inEntry != places.end() ? inEntry->start : places.front().start);
    }
    if (!m_lineNote.isEmpty())
        note += QStringLiteral("；") + m_lineNote;
    Note->setText(note);
}

void CompositionWindow::ScrollToShow(int wholeTextPosition)
{
    // The caret stays where the reader left it (it chooses the formula shown): the pane is
    // scrolled, the place's line put near the top with a line above it, as far as the text
    // below allows.
    const QTextBlock block = m_verse->document()->findBlock(m_verse->DocumentPosition(wholeTextPosition));
    QTextCursor at(block);
    const auto visible = [&] {
        const QRect caret = m_verse->cursorRect(at);
        return caret.top() >= 0 && caret.bottom() < m_verse->viewport()->height();
    };
    if (visible())
        return;
    QScrollBar *bar = m_verse->verticalScrollBar();
    bar->setValue(std::max(0, block.previous().isValid() ? block.previous().firstLineNumber() : 0));
    // Lines not yet laid out count one screen line each; the bar is stepped until the line shows.
    for (int step = 0; step < 200 && !visible(); ++step) {
        const int before = bar->value();
        bar->setValue(before + (m_verse->cursorRect(at).top() < 0 ? -1 : 1));
        if (bar->value() == before)
            break;
    }
}

void CompositionWindow::ClearMarks()
{
    if (m_document)
        m_document->SetMarks(PaneDocument::Layer::Composition, {});
}

void CompositionWindow::OpenComparison()
{
    if (!m_comparison)
        m_comparison = new ComparisonWindow(this);
    m_comparison->Open(m_shown);
}

void CompositionWindow::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Drugs->hasFocus()) {
        MarkDrug(Drugs->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

void CompositionWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        FitToScreen(this, m_drugRowHeight * (kDrugRows - kLeastDrugRows));
        PlaceBeside(this, m_owner);
    }
}

void CompositionWindow::done(int result)
{
    QDialog::done(result);
    ClearMarks();
    if (m_comparison)
        m_comparison->close();
    m_owner->window()->activateWindow();
    m_verse->setFocus(Qt::OtherFocusReason);
}
