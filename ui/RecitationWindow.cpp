// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationWindow.h"

#include "Cards.h"
#include "Platform.h"
#include "RecitationMarks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;

namespace {

enum Page { RunPage, SummaryPage, EmptyPage };
enum ActionPage { JudgePage, TypePage, ChoosePage };

QString Q(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string U(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
}

bool HasCountedCharacters(const QString &text)
{
    const QList<uint> chars = text.toUcs4();
    return std::any_of(chars.begin(), chars.end(),
                       [](uint c) { return !morvasti::IsIgnoredInRecitation(c); });
}

TButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QString &description)
{
    auto *button = new TButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleDescription(description);
    button->setMinimumSize(75, 25);
    button->setAutoDefault(false);
    return button;
}

// A label is read out by its text; the description says what the text is.
TLabel *MakeLabel(QWidget *parent, const QString &name, const QString &description)
{
    auto *label = new TLabel(parent);
    label->setObjectName(name);
    label->setAccessibleDescription(description);
    return label;
}

} // namespace

TRecitationWindow::TRecitationWindow(QWidget *owner, TMemo *pane)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner), m_pane(pane), m_random(std::random_device{}())
{
    setObjectName(QStringLiteral("RecitationWindow"));
    setWindowTitle(QStringLiteral("背诵"));
    setAccessibleName(QStringLiteral("背诵"));
    setModal(false);
    setFont(owner->font());

    // The choices of a run.
    const auto combo = [this](const QString &name, const QString &accessible, const QStringList &items) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        box->addItems(items);
        return box;
    };
    auto *scopeCaption = MakeLabel(this, QStringLiteral("RecitationScopeCaption"), QString());
    scopeCaption->setText(QStringLiteral("范围："));
    Scope = combo(QStringLiteral("RecitationScope"), QStringLiteral("范围"),
                  {QStringLiteral("本方"), QStringLiteral("本类"), QStringLiteral("全部"), QStringLiteral("错题")});
    scopeCaption->setBuddy(Scope);
    Category = combo(QStringLiteral("RecitationCategory"), QStringLiteral("分类"), {});
    auto *orderCaption = MakeLabel(this, QStringLiteral("RecitationOrderCaption"), QString());
    orderCaption->setText(QStringLiteral("顺序："));
    Order = combo(QStringLiteral("RecitationOrder"), QStringLiteral("顺序"),
                  {QStringLiteral("原序"), QStringLiteral("随机")});
    orderCaption->setBuddy(Order);
    auto *wayCaption = MakeLabel(this, QStringLiteral("RecitationWayCaption"), QString());
    wayCaption->setText(QStringLiteral("方式："));
    WayChoice = combo(QStringLiteral("RecitationWay"), QStringLiteral("方式"),
                      {QStringLiteral("逐句显示"), QStringLiteral("默写"), QStringLiteral("接句"),
                       QStringLiteral("认方")});
    WayChoice->setCurrentIndex(1);
    wayCaption->setBuddy(WayChoice);
    Hint = new QCheckBox(QStringLiteral("首字提示"), this);
    Hint->setObjectName(QStringLiteral("RecitationHint"));
    Hint->setAccessibleName(QStringLiteral("首字提示"));
    Hint->setAccessibleDescription(QStringLiteral("逐句显示时每半句露出第一个字"));
    Start = MakeButton(this, QStringLiteral("RecitationStart"), QStringLiteral("开始"),
                       QStringLiteral("按所选范围、顺序和方式开始一轮背诵"));
    Export = MakeButton(this, QStringLiteral("RecitationExport"), QStringLiteral("导出卡片…"),
                        QStringLiteral("把所选范围的方歌存为制表符分隔的卡片文件"));

    // The run.
    Progress = MakeLabel(this, QStringLiteral("RecitationProgress"), QStringLiteral("进度"));
    Prompt = MakeLabel(this, QStringLiteral("RecitationPrompt"), QStringLiteral("题目"));
    Verse = MakeLabel(this, QStringLiteral("RecitationVerse"), QString());
    // Its text is the verse with marks that only show to the eye: the name says what it is,
    // the description what the marks say.
    Verse->setAccessibleName(QStringLiteral("方歌"));
    Verse->setTextFormat(Qt::RichText);
    Verse->setFocusPolicy(Qt::StrongFocus);
    Verse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont verseFont = owner->font();
    verseFont.setFamilies({QStringLiteral("宋体")});
    verseFont.setPixelSize(20);
    Verse->setFont(verseFont);
    QFont promptFont = verseFont;
    promptFont.setBold(true);
    Prompt->setFont(promptFont);
    // Room for eight lines of two seven-character halves, so that the window keeps its size.
    const QFontMetrics verseMetrics(verseFont);
    Verse->setMinimumSize(verseMetrics.horizontalAdvance(QStringLiteral("四君子汤中和义　参术茯苓甘草比")) + 8,
                          verseMetrics.lineSpacing() * 8 + 4);
    Score = MakeLabel(this, QStringLiteral("RecitationScore"), QStringLiteral("得分"));
    Note = MakeLabel(this, QStringLiteral("RecitationNote"), QStringLiteral("提示"));
    EditedNote = MakeLabel(this, QStringLiteral("RecitationEditedNote"), QStringLiteral("说明"));
    Next = MakeButton(this, QStringLiteral("RecitationNext"), QStringLiteral("下一首"),
                      QStringLiteral("下一题（Enter）"));

    Remembered = MakeButton(this, QStringLiteral("RecitationRemembered"), QStringLiteral("记住了"),
                            QStringLiteral("背出来了（Y）"));
    Forgotten = MakeButton(this, QStringLiteral("RecitationForgotten"), QStringLiteral("没记住"),
                           QStringLiteral("没背出来，稍后再练（N）"));
    auto *judgeHelp = MakeLabel(this, QStringLiteral("RecitationRevealHelp"), QString());
    judgeHelp->setText(QStringLiteral("空格：下半句　Enter：全部"));

    Answer = new QPlainTextEdit(this);
    Answer->setObjectName(QStringLiteral("RecitationAnswer"));
    Answer->setAccessibleName(QStringLiteral("默写"));
    Answer->setAccessibleDescription(QStringLiteral("凭记忆写出方歌，Ctrl+Enter 检查"));
    Answer->setTabChangesFocus(true);
    Answer->setFont(verseFont);
    Answer->setMinimumHeight(verseMetrics.lineSpacing() * 3 + 2 * Answer->frameWidth() + 8);
    Check = MakeButton(this, QStringLiteral("RecitationCheck"), QStringLiteral("检查"),
                       QStringLiteral("对照原文检查（Ctrl+Enter）"));

    for (int i = 0; i < 4; ++i) {
        TButton *choice = MakeButton(this, QStringLiteral("RecitationChoice%1").arg(i + 1), QString(),
                                     QStringLiteral("选这一方（%1）").arg(i + 1));
        Choices << choice;
    }
    NameAnswer = new TEdit(this);
    NameAnswer->setObjectName(QStringLiteral("RecitationNameAnswer"));
    NameAnswer->setAccessibleName(QStringLiteral("方名"));
    NameAnswer->setAccessibleDescription(QStringLiteral("或者写出方名，Enter 检查"));
    NameAnswer->setPlaceholderText(QStringLiteral("或写出方名"));

    Empty = MakeLabel(this, QStringLiteral("RecitationEmpty"), QStringLiteral("提示"));
    Empty->setAlignment(Qt::AlignCenter);
    SummaryText = MakeLabel(this, QStringLiteral("RecitationSummary"), QStringLiteral("小结"));
    SummaryList = new QListWidget(this);
    SummaryList->setObjectName(QStringLiteral("RecitationSummaryList"));
    SummaryList->setAccessibleName(QStringLiteral("练了不止一次的方歌"));
    SummaryList->setAccessibleDescription(QStringLiteral("每方一行；回车或单击即在原文中打开"));
    Retry = MakeButton(this, QStringLiteral("RecitationRetry"), QStringLiteral("再练错题"),
                       QStringLiteral("把这一轮练了不止一次的方歌再练一轮"));

    // Layout: the choices on top, then one of the run, the summary or a message.
    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(6);
    choices->setVerticalSpacing(6);
    choices->addWidget(scopeCaption, 0, 0);
    choices->addWidget(Scope, 0, 1);
    choices->addWidget(Category, 0, 2);
    choices->addWidget(orderCaption, 0, 3);
    choices->addWidget(Order, 0, 4);
    choices->addWidget(wayCaption, 1, 0);
    choices->addWidget(WayChoice, 1, 1);
    choices->addWidget(Hint, 1, 2);
    choices->addWidget(Start, 1, 3);
    choices->addWidget(Export, 1, 4);
    choices->setColumnStretch(2, 1);

    auto *judge = new QWidget(this);
    auto *judgeRow = new QHBoxLayout(judge);
    judgeRow->setContentsMargins(0, 0, 0, 0);
    judgeRow->addWidget(judgeHelp, 1);
    judgeRow->addWidget(Remembered);
    judgeRow->addWidget(Forgotten);

    auto *type = new QWidget(this);
    auto *typeRows = new QGridLayout(type);
    typeRows->setContentsMargins(0, 0, 0, 0);
    typeRows->addWidget(Answer, 0, 0);
    typeRows->addWidget(Check, 0, 1, Qt::AlignTop);

    auto *choose = new QWidget(this);
    auto *chooseRows = new QGridLayout(choose);
    chooseRows->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        chooseRows->addWidget(Choices[i], i / 2, i % 2);
    chooseRows->addWidget(NameAnswer, 2, 0, 1, 2);

    Actions = new QStackedWidget(this);
    Actions->setObjectName(QStringLiteral("RecitationActions"));
    Actions->addWidget(judge);
    Actions->addWidget(type);
    Actions->addWidget(choose);

    auto *run = new QWidget(this);
    m_runRows = new QVBoxLayout(run);
    auto *runRows = m_runRows;
    runRows->setContentsMargins(0, 0, 0, 0);
    runRows->setSpacing(6);
    runRows->addWidget(Progress);
    runRows->addWidget(Prompt);
    runRows->addWidget(Verse, 1);
    auto *resultRow = new QHBoxLayout;
    resultRow->addWidget(Score);
    resultRow->addWidget(Note, 1);
    resultRow->addWidget(Next);
    runRows->addLayout(resultRow);
    runRows->addWidget(Actions);

    auto *summary = new QWidget(this);
    auto *summaryRows = new QVBoxLayout(summary);
    summaryRows->setContentsMargins(0, 0, 0, 0);
    summaryRows->addWidget(SummaryText);
    summaryRows->addWidget(SummaryList, 1);
    summaryRows->addWidget(Retry, 0, Qt::AlignRight);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("RecitationPages"));
    Pages->addWidget(run);
    Pages->addWidget(summary);
    Pages->addWidget(Empty);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(8);
    rows->addLayout(choices);
    rows->addWidget(Pages, 1);
    rows->addWidget(EditedNote);
    rows->setSizeConstraint(QLayout::SetFixedSize);

    for (QWidget *control : {static_cast<QWidget *>(Verse), static_cast<QWidget *>(Answer),
                             static_cast<QWidget *>(NameAnswer), static_cast<QWidget *>(SummaryList),
                             static_cast<QWidget *>(Prompt)})
        InstallTextSize(control);

    connect(Scope, &QComboBox::currentIndexChanged, this,
            [this](int index) { Category->setEnabled(index == int(morvasti::RecitationScope::Category)); });
    connect(Start, &TButton::Click, this, [this] { StartRun(); });
    connect(Export, &TButton::Click, this, [this] { ExportCards(); });
    connect(Next, &TButton::Click, this, [this] { CheckOrNext(); });
    connect(Check, &TButton::Click, this, [this] { CheckOrNext(); });
    connect(Remembered, &TButton::Click, this, [this] { Judge(true); });
    connect(Forgotten, &TButton::Click, this, [this] { Judge(false); });
    for (int i = 0; i < 4; ++i)
        connect(Choices[i], &TButton::Click, this, [this, i] { Choose(i); });
    connect(Retry, &TButton::Click, this, [this] { RetryMissed(); });
    connect(SummaryList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { OpenSummaryRow(SummaryList->row(item)); });
    connect(SummaryList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { OpenSummaryRow(SummaryList->row(item)); });
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { CheckOrNext(); });
    Answer->installEventFilter(this);
    if (m_pane)
        connect(m_pane, &QPlainTextEdit::textChanged, this, [this] {
            if (Running())
                EditedNote->setText(QStringLiteral("原文已改动；这一轮仍用开始时的方歌"));
        });

    Category->setEnabled(false);
    ShowScopeChoices(*ReadPane());
    ShowEmpty(QStringLiteral("选好范围、顺序和方式，按“开始”"));
}

TRecitationWindow::~TRecitationWindow() = default;

std::shared_ptr<const TRecitationWindow::Snapshot> TRecitationWindow::ReadPane() const
{
    auto now = std::make_shared<Snapshot>();
    if (m_pane)
        now->text = U(m_pane->Text());
    now->entries = morvasti::ReadVerseEntries(now->text);
    return now;
}

void TRecitationWindow::ShowScopeChoices(const Snapshot &now)
{
    // The categories of the text as it is now, and the formula at the caret with its category.
    const QString chosen = Category->currentText();
    Category->clear();
    for (const morvasti::VerseCategory &c : now.entries.categories)
        Category->addItem(Q(c.name));
    const std::int32_t at = m_pane ? morvasti::EntryAt(now.entries, AskedAt()) : -1;
    Scope->setItemText(0, at >= 0 ? QStringLiteral("本方（%1）").arg(Q(now.entries.entries[at].name))
                                  : QStringLiteral("本方"));
    if (at >= 0)
        Category->setCurrentIndex(now.entries.entries[at].category);
    else
        Category->setCurrentIndex(std::max(0, Category->findText(chosen)));
}

void TRecitationWindow::Open()
{
    ShowScopeChoices(*ReadPane());
    show();
    raise();
    activateWindow();
    if (Running())
        ShowItem();
    else
        WayChoice->setFocus(Qt::ShortcutFocusReason);
}

int TRecitationWindow::AskedAt() const
{
    if (m_askedAt >= 0)
        return m_askedAt;
    return m_pane ? m_pane->SelStart() : -1;
}

void TRecitationWindow::OpenFormula(int position)
{
    m_askedAt = position;
    Open();
    Scope->setCurrentIndex(int(morvasti::RecitationScope::Formula));
    StartRun();
    m_askedAt = -1;
}

void TRecitationWindow::OpenCategory(int position)
{
    m_askedAt = position;
    Open();
    Scope->setCurrentIndex(int(morvasti::RecitationScope::Category));
    StartRun();
    m_askedAt = -1;
}

std::vector<std::int32_t> TRecitationWindow::EntriesOfScope(const Snapshot &now) const
{
    const auto scope = static_cast<morvasti::RecitationScope>(Scope->currentIndex());
    std::int32_t which = 0;
    if (scope == morvasti::RecitationScope::Formula)
        which = m_pane ? morvasti::EntryAt(now.entries, AskedAt()) : -1;
    else if (scope == morvasti::RecitationScope::Category)
        which = Category->currentIndex();
    return morvasti::EntriesInScope(now.entries, scope, which, m_missed);
}

void TRecitationWindow::StartRun()
{
    std::shared_ptr<const Snapshot> now = ReadPane();
    if (now->entries.entries.empty()) {
        m_run.reset();
        ShowEmpty(QStringLiteral("没有可背诵的方歌"));
        return;
    }
    std::vector<std::int32_t> entries = EntriesOfScope(*now);
    if (entries.empty()) {
        m_run.reset();
        ShowEmpty(Scope->currentIndex() == int(morvasti::RecitationScope::Missed)
                      ? QStringLiteral("还没有错题")
                      : QStringLiteral("没有可背诵的方歌"));
        return;
    }
    m_snapshot = std::move(now);
    StartWith(std::move(entries));
}

void TRecitationWindow::StartWith(std::vector<std::int32_t> entries)
{
    m_way = static_cast<Way>(WayChoice->currentIndex());
    const auto order = static_cast<morvasti::RecitationOrder>(Order->currentIndex());
    std::vector<std::int32_t> items;
    if (m_way == Way::NextHalf) {
        m_cues = morvasti::HalfLineCues(m_snapshot->entries, entries);
        for (std::size_t i = 0; i < m_cues.size(); ++i)
            items.push_back(static_cast<std::int32_t>(i));
        if (items.empty()) {
            ShowEmpty(QStringLiteral("这些方歌只有半句，没有可接的下句"));
            return;
        }
    } else {
        m_cues.clear();
        items = std::move(entries);
    }
    m_run.emplace(morvasti::Ordered(std::move(items), order, m_random()));
    EditedNote->clear();
    ShowItem();
}

TRecitationWindow::Item TRecitationWindow::ItemOf(std::int32_t runItem) const
{
    Item item;
    if (m_way == Way::NextHalf) {
        const morvasti::HalfLineCue &cue = m_cues[runItem];
        item.entry = cue.entry;
        item.cue = Q(cue.cue);
        item.halves << Q(cue.answer);
        item.lineEnds << true;
        return item;
    }
    item.entry = runItem;
    for (const morvasti::VerseLine &line : m_snapshot->entries.entries[runItem].verse) {
        item.halves << Q(line.first);
        item.lineEnds << line.second.empty();
        if (!line.second.empty()) {
            item.halves << Q(line.second);
            item.lineEnds << true;
        }
    }
    return item;
}

void TRecitationWindow::ShowItem()
{
    if (!m_run)
        return;
    if (m_run->Finished()) {
        ShowSummary();
        return;
    }
    Pages->setCurrentIndex(RunPage);
    PlaceVerse(m_way == Way::Write || m_way == Way::NextHalf);
    const Item item = ItemOf(m_run->Current());
    const morvasti::VerseEntry &entry = m_snapshot->entries.entries[item.entry];
    const bool halves = m_way == Way::NextHalf;
    Progress->setText(QStringLiteral("第 %1 %4，共 %2 %4 · 记住 %3 %4")
                          .arg(m_run->Ordinal())
                          .arg(m_run->Total())
                          .arg(m_run->Remembered())
                          .arg(halves ? QStringLiteral("句") : QStringLiteral("首")));
    m_checked = false;
    m_shown = 0;
    Score->clear();
    Note->setText(m_run->CurrentIsReturn() ? QStringLiteral("再练一次") : QString());
    Next->setEnabled(false);
    Answer->setReadOnly(false);
    Answer->clear();
    NameAnswer->setReadOnly(false);
    NameAnswer->clear();
    switch (m_way) {
    case Way::Reveal:
        Prompt->setText(Q(entry.name));
        Verse->setText(HiddenVerseHtml(item.halves, item.lineEnds, 0, Hint->isChecked()));
        Verse->setAccessibleDescription(QStringLiteral("方歌已遮住：空格露出下半句，Enter 露出全部"));
        Actions->setCurrentIndex(JudgePage);
        Verse->setFocus(Qt::OtherFocusReason);
        break;
    case Way::Write:
        Prompt->setText(Q(entry.name));
        Verse->clear();
        Verse->setAccessibleDescription(QString());
        Answer->setAccessibleName(QStringLiteral("默写"));
        Actions->setCurrentIndex(TypePage);
        Answer->setFocus(Qt::OtherFocusReason);
        break;
    case Way::NextHalf:
        Prompt->setText(QStringLiteral("%1：%2").arg(Q(entry.name), item.cue));
        Verse->clear();
        Verse->setAccessibleDescription(QString());
        Answer->setAccessibleName(QStringLiteral("下句"));
        Actions->setCurrentIndex(TypePage);
        Answer->setFocus(Qt::OtherFocusReason);
        break;
    case Way::Name: {
        Prompt->setText(QStringLiteral("这是哪一方？"));
        QStringList lines;
        for (const std::u16string &line : morvasti::VerseWithNameHidden(entry))
            lines << Q(line);
        Verse->setText(VerseLinesHtml(lines));
        Verse->setAccessibleDescription(QStringLiteral("方名已遮住；按 1 到 4 选出方名，或写出方名"));
        m_choices = morvasti::NameChoices(m_snapshot->entries, item.entry, m_random());
        for (int i = 0; i < 4; ++i) {
            const bool has = i < int(m_choices.size());
            Choices[i]->setVisible(has);
            Choices[i]->setEnabled(has);
            if (has) {
                Choices[i]->setText(QStringLiteral("%1  %2").arg(i + 1).arg(Q(m_snapshot->entries.entries[m_choices[i]].name)));
                Choices[i]->setAccessibleName(Q(m_snapshot->entries.entries[m_choices[i]].name));
            }
        }
        Actions->setCurrentIndex(ChoosePage);
        Verse->setFocus(Qt::OtherFocusReason);
        break;
    }
    }
}

void TRecitationWindow::PlaceVerse(bool underTheAnswer)
{
    // Typed answers have the verse checked against them below them; a verse to reveal or to
    // name stands above what is done with it.
    const int verseAt = m_runRows->indexOf(Verse), actionsAt = m_runRows->indexOf(Actions);
    if ((verseAt > actionsAt) == underTheAnswer)
        return;
    m_runRows->removeWidget(Verse);
    m_runRows->removeWidget(Actions);
    if (underTheAnswer) {
        m_runRows->insertWidget(2, Actions);
        m_runRows->addWidget(Verse, 1);
    } else {
        m_runRows->insertWidget(2, Verse, 1);
        m_runRows->addWidget(Actions);
    }
}

void TRecitationWindow::Reveal(bool all)
{
    if (!Running() || m_way != Way::Reveal)
        return;
    const Item item = ItemOf(m_run->Current());
    m_shown = all ? int(item.halves.size()) : std::min(int(item.halves.size()), m_shown + 1);
    Verse->setText(HiddenVerseHtml(item.halves, item.lineEnds, m_shown, Hint->isChecked()));
    if (m_shown == int(item.halves.size()))
        Verse->setAccessibleDescription(item.halves.join(QStringLiteral("，")));
    else
        Verse->setAccessibleDescription(QStringLiteral("已露出 %1 个半句，共 %2 个").arg(m_shown).arg(item.halves.size()));
}

void TRecitationWindow::Judge(bool remembered)
{
    if (!Running() || m_way != Way::Reveal)
        return;
    Finish(remembered);
}

void TRecitationWindow::Finish(bool right)
{
    const std::int32_t entry = ItemOf(m_run->Current()).entry;
    if (!right)
        m_missed.Add(m_snapshot->entries.entries[entry]);
    m_run->Answer(right);
    ShowItem();
}

void TRecitationWindow::ShowResult(const morvasti::RecitationResult &result, const Item &item)
{
    Verse->setText(MarkedVerseHtml(result, item.halves, item.lineEnds));
    const QString sentences = MarkedVerseSentences(result);
    Verse->setAccessibleDescription(QStringLiteral("%1。%2").arg(ScoreText(result), sentences));
    Score->setText(ScoreText(result));
}

void TRecitationWindow::CheckOrNext()
{
    if (!Running())
        return;
    if (m_checked) {
        Finish(m_right);
        return;
    }
    if (m_way == Way::Reveal) {
        Reveal(true);
        return;
    }
    const Item item = ItemOf(m_run->Current());
    const QString typed = m_way == Way::Name ? NameAnswer->text() : Answer->toPlainText();
    if (typed.size() > qsizetype(morvasti::kRecitationLimit)) {
        Note->setText(QStringLiteral("输入超过 %1 字，没有检查").arg(morvasti::kRecitationLimit));
        return;
    }
    if (!HasCountedCharacters(typed)) {
        Note->setText(m_way == Way::Name ? QStringLiteral("请先选出或写出方名")
                                         : QStringLiteral("还没有写字，请先写出再检查"));
        return;
    }
    if (m_way == Way::Name) {
        const QString name = Q(m_snapshot->entries.entries[item.entry].name);
        const morvasti::RecitationResult result = morvasti::CompareRecitation(U(name), U(typed));
        m_right = result.right == result.verseChars && result.extra == 0;
        Note->setText(m_right ? QStringLiteral("对：%1").arg(name) : QStringLiteral("不对，应为 %1").arg(name));
        Verse->setAccessibleDescription(Note->text());
    } else {
        const morvasti::RecitationResult result = morvasti::CompareRecitation(
            U(item.halves.join(QLatin1Char('\n'))), U(typed));
        if (result.tooLong) {
            Note->setText(QStringLiteral("输入超过 %1 字，没有检查").arg(morvasti::kRecitationLimit));
            return;
        }
        m_right = result.right == result.verseChars && result.extra == 0;
        ShowResult(result, item);
        Note->setText(m_right ? QStringLiteral("全对") : QStringLiteral("有错，稍后再练"));
    }
    m_checked = true;
    Answer->setReadOnly(true);
    NameAnswer->setReadOnly(true);
    Next->setEnabled(true);
    Next->setFocus(Qt::OtherFocusReason);
}

void TRecitationWindow::Choose(int choice)
{
    if (!Running() || m_way != Way::Name || m_checked || choice < 0 || choice >= int(m_choices.size()))
        return;
    NameAnswer->setText(Q(m_snapshot->entries.entries[m_choices[choice]].name));
    CheckOrNext();
}

void TRecitationWindow::ShowSummary()
{
    Pages->setCurrentIndex(SummaryPage);
    EditedNote->clear();
    const bool halves = m_way == Way::NextHalf;
    const QString unit = halves ? QStringLiteral("句") : QStringLiteral("首");
    m_neededMoreEntries.clear();
    SummaryList->clear();
    for (const std::int32_t runItem : m_run->NeededMore()) {
        const Item item = ItemOf(runItem);
        const QString what = halves ? QStringLiteral("%1：%2").arg(Q(m_snapshot->entries.entries[item.entry].name), item.cue)
                                    : Q(m_snapshot->entries.entries[item.entry].name);
        SummaryList->addItem(QStringLiteral("%1（错 %2 次）").arg(what).arg(m_run->Misses(runItem)));
        m_neededMoreEntries.push_back(item.entry);
    }
    QString text = QStringLiteral("练完了：共 %1 %3，第一次就对的 %2 %3。")
                       .arg(m_run->Total())
                       .arg(m_run->RightAtFirstTry())
                       .arg(unit);
    if (!m_neededMoreEntries.empty())
        text += QStringLiteral("下面这些练了不止一次：");
    SummaryText->setText(text);
    Retry->setEnabled(!m_neededMoreEntries.empty());
    if (SummaryList->count() > 0) {
        SummaryList->setCurrentRow(0);
        SummaryList->setFocus(Qt::OtherFocusReason);
    } else {
        Start->setFocus(Qt::OtherFocusReason);
    }
}

void TRecitationWindow::ShowEmpty(const QString &text)
{
    Pages->setCurrentIndex(EmptyPage);
    EditedNote->clear();
    Empty->setText(text);
}

void TRecitationWindow::RetryMissed()
{
    if (m_neededMoreEntries.empty())
        return;
    std::vector<std::int32_t> entries = m_neededMoreEntries;
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    StartWith(std::move(entries));
}

void TRecitationWindow::OpenSummaryRow(int row)
{
    if (!m_pane || row < 0 || row >= int(m_neededMoreEntries.size()))
        return;
    // The pane may have been edited since the run began: find the entry again in its text now.
    const std::u16string now = U(m_pane->Text());
    const morvasti::VerseEntries current = morvasti::ReadVerseEntries(now);
    const std::u16string key = morvasti::EntryKey(m_snapshot->entries.entries[m_neededMoreEntries[row]]);
    const auto found = std::find_if(current.entries.begin(), current.entries.end(),
                                    [&](const morvasti::VerseEntry &e) { return morvasti::EntryKey(e) == key; });
    if (found == current.entries.end()) {
        Note->setText(QStringLiteral("原文中已找不到这一方"));
        return;
    }
    // As find does: from the end of the text, the caret scrolled into view becomes the first
    // visible line; the entry's line is selected.
    SendMessageW(m_pane, WM_VSCROLL, SB_BOTTOM, 0);
    m_pane->SetSelStart(found->lineStart);
    m_pane->SetSelLength(0);
    const int nameEnd = static_cast<int>(found->name.data() + found->name.size() - now.data());
    m_pane->SetSelLength(nameEnd - found->lineStart);
}

void TRecitationWindow::ExportCards()
{
    // The scope as the pane's text is now; a run that is open is left as it is.
    const std::shared_ptr<const Snapshot> now = ReadPane();
    const std::vector<std::int32_t> entries = EntriesOfScope(*now);
    if (entries.empty()) {
        EditedNote->setText(now->entries.entries.empty() ? QStringLiteral("没有可背诵的方歌")
                                                         : QStringLiteral("这个范围没有方歌可导出"));
        return;
    }
    QFileDialog dialog(this, QStringLiteral("导出卡片"));
    dialog.setObjectName(QStringLiteral("RecitationExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("制表符分隔的文本 (*.txt *.tsv)"), QStringLiteral("所有文件 (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("位置："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    dialog.selectFile(QStringLiteral("方歌卡片.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const std::string cards = morvasti::CardsText(now->entries, entries);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(cards.data(), qint64(cards.size())) != qint64(cards.size()) || !file.flush()) {
        Note->setText(QStringLiteral("没能写入 %1").arg(path));
        EditedNote->setText(Note->text());
        return;
    }
    file.close();
    EditedNote->setText(QStringLiteral("已导出 %1 张卡片到 %2").arg(entries.size()).arg(path));
}

bool TRecitationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Answer && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // In 默写 Enter starts a new line until the answer is checked; a half line has one.
        if (enter && key->modifiers() == Qt::NoModifier && (m_way != Way::Write || m_checked)) {
            CheckOrNext();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRecitationWindow::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && Pages->currentIndex() == RunPage && Running()) {
        switch (event->key()) {
        case Qt::Key_Space:
            if (m_way == Way::Reveal) {
                Reveal(false);
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CheckOrNext();
            return;
        case Qt::Key_Y:
            if (m_way == Way::Reveal) {
                Judge(true);
                return;
            }
            break;
        case Qt::Key_N:
            if (m_way == Way::Reveal) {
                Judge(false);
                return;
            }
            break;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
            if (m_way == Way::Name) {
                Choose(event->key() - Qt::Key_1);
                return;
            }
            break;
        default:
            break;
        }
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter on a button presses it; elsewhere it starts a run (a dialog would close).
        if (auto *button = qobject_cast<TButton *>(focusWidget()))
            button->click();
        else if (Pages->currentIndex() != SummaryPage)
            StartRun();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRecitationWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        PlaceBeside(this, m_owner);
    }
}
