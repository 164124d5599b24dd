// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationWindow.h"

#include "Annotations.h"
#include "Cards.h"
#include "CardsExport.h"
#include "CompositionDrill.h"
#include "PaneDocument.h"
#include "PaneScript.h"
#include "Platform.h"
#include "Readings.h"
#include "RecitationMarks.h"
#include "RecitationVoice.h"
#include "Speech.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;

namespace {

enum Page { RunPage, SummaryPage, EmptyPage };
enum ActionPage { JudgePage, TypePage, ChoosePage, FollowPage };

QString Q(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string U(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
}

QStringList Strings(const std::vector<std::u16string> &texts)
{
    QStringList out;
    for (const std::u16string &t : texts)
        out << Q(t);
    return out;
}

QList<bool> Bools(const std::vector<bool> &flags)
{
    QList<bool> out;
    for (const bool f : flags)
        out << f;
    return out;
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

RecitationWindow::RecitationWindow(QWidget *owner, TMemo *pane)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner), m_pane(pane), m_random(std::random_device{}())
{
    setObjectName(QStringLiteral("RecitationWindow"));
    setWindowTitle(QStringLiteral("背诵"));
    setAccessibleName(QStringLiteral("背诵"));
    setModal(false);
    setFont(owner->font());
    // An answer or a name typed in traditional characters is checked as simplified.
    m_session.SetTypedReader([](std::u16string_view typed) { return U(PaneScript::AsSimplified(Q(typed))); });
    // 简/繁, as in the main window: the verse's menu and Ctrl+T.
    ScriptAction = new QAction(QStringLiteral("简/繁"), this);
    ScriptAction->setObjectName(QStringLiteral("RecitationScript"));
    ScriptAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    ScriptAction->setCheckable(true);
    addAction(ScriptAction);
    connect(ScriptAction, &QAction::triggered, this, Guarded([this] { emit ScriptAsked(); }));

    QGridLayout *choices = BuildChoices();
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("RecitationPages"));
    Pages->addWidget(BuildRunPage());
    Pages->addWidget(BuildSummaryPage());
    Empty = MakeLabel(this, QStringLiteral("RecitationEmpty"), QStringLiteral("提示"));
    Empty->setAlignment(Qt::AlignCenter);
    Empty->setWordWrap(true);
    Pages->addWidget(Empty);
    EditedNote = MakeLabel(this, QStringLiteral("RecitationEditedNote"), QStringLiteral("说明"));
    EditedNote->setWordWrap(true);

    // The pages scroll when the screen has no room for them; the window never grows past it.
    PagesView = new QScrollArea(this);
    PagesView->setObjectName(QStringLiteral("RecitationPagesView"));
    PagesView->setWidget(Pages);
    PagesView->setWidgetResizable(true);
    PagesView->setFrameShape(QFrame::NoFrame);
    // Only what a reader sees takes the focus: the pages' frame is no stop of its own.
    PagesView->setFocusPolicy(Qt::NoFocus);
    PagesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(8);
    rows->addLayout(choices);
    rows->addWidget(PagesView, 1);
    rows->addWidget(EditedNote);

    for (QWidget *control : {static_cast<QWidget *>(Verse), static_cast<QWidget *>(Answer),
                             static_cast<QWidget *>(NameAnswer), static_cast<QWidget *>(SummaryList),
                             static_cast<QWidget *>(Prompt)})
        InstallTextSize(control);
    Connect();

    Category->setEnabled(false);
    Speak->setEnabled(ChosenWay() == Way::Reveal);
    Drill->WayChosen(ChosenWay());
    ReadPane();
    ShowScopeChoices();
    ShowEmpty(QStringLiteral("选好范围、顺序和方式，按“开始”"));
}

RecitationWindow::~RecitationWindow() = default;

QGridLayout *RecitationWindow::BuildChoices()
{
    const auto combo = [this](const QString &name, const QString &accessible) {
        auto *box = new TComboBox(this);
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        // The whole text of the chosen item, always: 本方 names formulas of up to eight characters.
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return box;
    };
    const auto caption = [this](const QString &name, const QString &text, QWidget *buddy) {
        TLabel *label = MakeLabel(this, name, QString());
        label->setText(text);
        label->setBuddy(buddy);
        return label;
    };
    Scope = combo(QStringLiteral("RecitationScope"), QStringLiteral("范围"));
    Scope->addItem(QStringLiteral("本方"), int(morvasti::RecitationScope::Formula));
    Scope->addItem(QStringLiteral("本类"), int(morvasti::RecitationScope::Category));
    Scope->addItem(QStringLiteral("全部"), int(morvasti::RecitationScope::All));
    Scope->addItem(QStringLiteral("错题"), int(morvasti::RecitationScope::Missed));
    Category = combo(QStringLiteral("RecitationCategory"), QStringLiteral("分类"));
    Order = combo(QStringLiteral("RecitationOrder"), QStringLiteral("顺序"));
    Order->addItem(QStringLiteral("原序"), int(morvasti::RecitationOrder::Original));
    Order->addItem(QStringLiteral("随机"), int(morvasti::RecitationOrder::Random));
    WayChoice = combo(QStringLiteral("RecitationWay"), QStringLiteral("方式"));
    for (const morvasti::RecitationWayInfo &way : morvasti::RecitationWays())
        WayChoice->addItem(Q(way.name), int(way.way));
    WayChoice->setCurrentIndex(WayChoice->findData(int(Way::Write)));
    Hint = new QCheckBox(QStringLiteral("首字提示"), this);
    Hint->setObjectName(QStringLiteral("RecitationHint"));
    Hint->setAccessibleName(QStringLiteral("首字提示"));
    Readings = new QCheckBox(QStringLiteral("注音"), this);
    Readings->setObjectName(QStringLiteral("RecitationReadings"));
    Readings->setAccessibleName(QStringLiteral("注音"));
    Readings->setToolTip(QStringLiteral("在露出的字上标出读音"));
    Readings->setAccessibleDescription(Readings->toolTip());
    Speak = new QCheckBox(QStringLiteral("朗读"), this);
    Speak->setObjectName(QStringLiteral("RecitationSpeak"));
    Speak->setAccessibleName(QStringLiteral("朗读"));
    Speak->setToolTip(QStringLiteral("逐句显示时读出露出的半句（跟读总会读出，其他方式不朗读）"));
    Speak->setAccessibleDescription(Speak->toolTip());
    Repeats = combo(QStringLiteral("RecitationRepeats"), QStringLiteral("遍数"));
    for (int n = 1; n <= morvasti::kMostFollowRepeats; ++n)
        Repeats->addItem(QStringLiteral("%1 遍").arg(n), n);
    Repeats->setToolTip(QStringLiteral("跟读时每个半句读几遍"));
    Repeats->setAccessibleDescription(Repeats->toolTip());
    Repeats->setEnabled(false);
    Start = MakeButton(this, QStringLiteral("RecitationStart"), QStringLiteral("开始"),
                       QStringLiteral("按所选范围、顺序和方式开始一轮背诵"));
    Export = MakeButton(this, QStringLiteral("RecitationExport"), QStringLiteral("导出卡片…"),
                        QStringLiteral("把所选范围的方歌存为可导入的卡片文件"));

    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(6);
    choices->setVerticalSpacing(6);
    choices->addWidget(caption(QStringLiteral("RecitationScopeCaption"), QStringLiteral("范围："), Scope), 0, 0);
    choices->addWidget(Scope, 0, 1);
    choices->addWidget(Category, 0, 2);
    choices->addWidget(caption(QStringLiteral("RecitationOrderCaption"), QStringLiteral("顺序："), Order), 0, 3);
    choices->addWidget(Order, 0, 4);
    choices->addWidget(caption(QStringLiteral("RecitationWayCaption"), QStringLiteral("方式："), WayChoice), 1, 0);
    choices->addWidget(WayChoice, 1, 1);
    choices->addWidget(Hint, 1, 2);
    choices->addWidget(Start, 1, 3);
    choices->addWidget(Export, 1, 4);
    choices->addWidget(caption(QStringLiteral("RecitationRepeatsCaption"), QStringLiteral("遍数："), Repeats), 2, 0);
    choices->addWidget(Repeats, 2, 1);
    auto *shown = new QHBoxLayout;
    shown->setSpacing(12);
    shown->addWidget(Readings);
    shown->addWidget(Speak);
    shown->addStretch();
    choices->addLayout(shown, 2, 2, 1, 3);
    Drill = new CompositionDrill(this, m_session);
    Drill->Place(shown, choices, 3, 3);
    choices->setColumnStretch(2, 1);
    return choices;
}

QWidget *RecitationWindow::BuildRunPage()
{
    Progress = MakeLabel(this, QStringLiteral("RecitationProgress"), QStringLiteral("进度"));
    Prompt = MakeLabel(this, QStringLiteral("RecitationPrompt"), QStringLiteral("题目"));
    Prompt->setWordWrap(true);
    Verse = MakeLabel(this, QStringLiteral("RecitationVerse"), QString());
    // Its text is the verse with marks that only show to the eye: the name says what it is,
    // the description what the marks say.
    Verse->setAccessibleName(QStringLiteral("方歌"));
    Verse->setTextFormat(Qt::RichText);
    Verse->setFocusPolicy(Qt::StrongFocus);
    Verse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Verse->setContextMenuPolicy(Qt::ActionsContextMenu);
    Verse->addAction(ScriptAction);
    QFont verseFont = m_owner->font();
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
    Note->setWordWrap(true);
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
    ShowAnswer = MakeButton(this, QStringLiteral("RecitationShowAnswer"), QStringLiteral("看答案"),
                            QStringLiteral("显示原文并标出写错的字，算作没记住"));

    for (int i = 0; i < 4; ++i)
        Choices << MakeButton(this, QStringLiteral("RecitationChoice%1").arg(i + 1), QString(),
                              QStringLiteral("选这一方（%1）").arg(i + 1));
    NameAnswer = new TEdit(this);
    NameAnswer->setObjectName(QStringLiteral("RecitationNameAnswer"));
    NameAnswer->setAccessibleName(QStringLiteral("方名"));
    NameAnswer->setAccessibleDescription(QStringLiteral("或者写出方名，Enter 检查"));
    NameAnswer->setPlaceholderText(QStringLiteral("或写出方名"));

    auto *judge = new QWidget(this);
    auto *judgeRow = new QHBoxLayout(judge);
    judgeRow->setContentsMargins(0, 0, 0, 0);
    judgeRow->addWidget(judgeHelp, 1);
    judgeRow->addWidget(Remembered);
    judgeRow->addWidget(Forgotten);

    auto *type = new QWidget(this);
    auto *typeRows = new QGridLayout(type);
    typeRows->setContentsMargins(0, 0, 0, 0);
    typeRows->addWidget(Answer, 0, 0, 2, 1);
    typeRows->addWidget(Check, 0, 1, Qt::AlignTop);
    typeRows->addWidget(ShowAnswer, 1, 1, Qt::AlignTop);

    auto *choose = new QWidget(this);
    auto *chooseRows = new QGridLayout(choose);
    chooseRows->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        chooseRows->addWidget(Choices[i], i / 2, i % 2);
    chooseRows->addWidget(NameAnswer, 2, 0, 1, 2);

    FollowState = MakeLabel(this, QStringLiteral("RecitationFollowState"), QStringLiteral("跟读"));
    FollowState->setWordWrap(true);
    Pause = MakeButton(this, QStringLiteral("RecitationPause"), QStringLiteral("暂停"),
                       QStringLiteral("暂停或继续跟读（空格）"));
    auto *follow = new QWidget(this);
    auto *followRow = new QHBoxLayout(follow);
    followRow->setContentsMargins(0, 0, 0, 0);
    followRow->addWidget(FollowState, 1);
    followRow->addWidget(Pause);

    Actions = new QStackedWidget(this);
    Actions->setObjectName(QStringLiteral("RecitationActions"));
    Actions->addWidget(judge);
    Actions->addWidget(type);
    Actions->addWidget(choose);
    Actions->addWidget(follow);

    auto *run = new QWidget(this);
    m_runRows = new QVBoxLayout(run);
    m_runRows->setContentsMargins(0, 0, 0, 0);
    m_runRows->setSpacing(6);
    m_runRows->addWidget(Progress);
    m_runRows->addWidget(Prompt);
    m_runRows->addWidget(Verse, 1);
    auto *resultRow = new QHBoxLayout;
    resultRow->addWidget(Score);
    resultRow->addWidget(Note, 1);
    resultRow->addWidget(Next);
    m_runRows->addLayout(resultRow);
    m_runRows->addWidget(Actions);
    return run;
}

QWidget *RecitationWindow::BuildSummaryPage()
{
    SummaryText = MakeLabel(this, QStringLiteral("RecitationSummary"), QStringLiteral("小结"));
    SummaryText->setWordWrap(true);
    SummaryList = new QListWidget(this);
    SummaryList->setObjectName(QStringLiteral("RecitationSummaryList"));
    SummaryList->setAccessibleName(QStringLiteral("练了不止一次的方歌"));
    SummaryList->setAccessibleDescription(QStringLiteral("每方一行；回车或单击即在原文中打开"));
    Retry = MakeButton(this, QStringLiteral("RecitationRetry"), QStringLiteral("再练错题"),
                       QStringLiteral("把这一轮练了不止一次的再练一轮"));
    auto *summary = new QWidget(this);
    auto *summaryRows = new QVBoxLayout(summary);
    summaryRows->setContentsMargins(0, 0, 0, 0);
    summaryRows->addWidget(SummaryText);
    summaryRows->addWidget(SummaryList, 1);
    summaryRows->addWidget(Retry, 0, Qt::AlignRight);
    summaryRows->addStretch();
    return summary;
}

void RecitationWindow::Connect()
{
    connect(Scope, &QComboBox::currentIndexChanged, this, Guarded([this] {
        m_session.SetScope(ChosenScope());
        Category->setEnabled(ChosenScope() == morvasti::RecitationScope::Category);
    }));
    connect(Category, &QComboBox::currentIndexChanged, this, Guarded([this](int index) {
        if (index >= 0)
            m_session.SetCategory(index);
    }));
    connect(Order, &QComboBox::currentIndexChanged, this, Guarded([this] {
        m_session.SetOrder(static_cast<morvasti::RecitationOrder>(Order->currentData().toInt()));
    }));
    connect(WayChoice, &QComboBox::currentIndexChanged, this, Guarded([this] {
        m_session.SetWay(ChosenWay());
        Hint->setToolTip(Q(morvasti::WayInfo(ChosenWay()).hint));
        Hint->setAccessibleDescription(Hint->toolTip());
        Hint->setEnabled(ChosenWay() != Way::Follow);
        Repeats->setEnabled(ChosenWay() == Way::Follow);
        // 朗读 does something in 逐句显示 only; 跟读 always reads.
        Speak->setEnabled(ChosenWay() == Way::Reveal);
        // 组成 shows drugs' names, not verse, so 注音 has nothing to go over.
        Readings->setEnabled(ChosenWay() != Way::Composition);
        Drill->WayChosen(ChosenWay());
    }));
    connect(Repeats, &QComboBox::currentIndexChanged, this,
            Guarded([this] { m_session.SetRepeats(Repeats->currentData().toInt()); }));
    connect(Readings, &QCheckBox::toggled, this, Guarded([this] { ShowVerseAgain(); }));
    connect(Pause, &QAbstractButton::clicked, this, Guarded([this] { PauseOrContinue(); }));
    m_voice = new RecitationVoice(this);
    connect(m_voice, &RecitationVoice::BeatChanged, this, Guarded([this] { ShowBeat(); }));
    connect(m_voice, &RecitationVoice::BeatOver, this, Guarded([this] { FollowGoOn(); }));
    connect(m_voice, &RecitationVoice::Unavailable, this, Guarded([this] { ShowNoVoice(); }));
    Verse->installEventFilter(this);
    connect(Hint, &QCheckBox::toggled, this, Guarded([this](bool on) {
        m_session.SetHint(on);
        if (Running())
            ShowHint();
    }));
    connect(Start, &TButton::Click, this, Guarded([this] { StartRun(); }));
    connect(Export, &TButton::Click, this, Guarded([this] { ExportCards(); }));
    connect(Next, &TButton::Click, this, Guarded([this] { CheckOrNext(); }));
    connect(Check, &TButton::Click, this, Guarded([this] { CheckOrNext(); }));
    connect(ShowAnswer, &TButton::Click, this, Guarded([this] { GiveUp(); }));
    connect(Remembered, &TButton::Click, this, Guarded([this] { Judge(true); }));
    connect(Forgotten, &TButton::Click, this, Guarded([this] { Judge(false); }));
    for (int i = 0; i < 4; ++i)
        connect(Choices[i], &TButton::Click, this, Guarded([this, i] { Choose(i); }));
    connect(Retry, &TButton::Click, this, Guarded([this] { RetryMissed(); }));
    connect(SummaryList, &QListWidget::itemActivated, this,
            Guarded([this](QListWidgetItem *item) { OpenSummaryRow(SummaryList->row(item)); }));
    connect(SummaryList, &QListWidget::itemClicked, this,
            Guarded([this](QListWidgetItem *item) { OpenSummaryRow(SummaryList->row(item)); }));
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, Guarded([this] { CheckOrNext(); }));
    connect(Answer, &QPlainTextEdit::textChanged, this, Guarded([this] {
        if (m_showing)
            return;
        m_session.Type(U(Answer->toPlainText()));
        ShowHint();
    }));
    connect(NameAnswer, &QLineEdit::textEdited, this, Guarded([this](const QString &text) { m_session.Type(U(text)); }));
    Answer->installEventFilter(this);
    if (m_pane) {
        connect(m_pane, &QPlainTextEdit::textChanged, this, Guarded([this] {
            if (Running()) {
                m_paneChanged = true;
                ShowDifference();
            }
            // 本方 names what the text holds now: an entry line deleted leaves its verse to the
            // formula before it.
            if (isVisible()) {
                ReadPane();
                ShowScopeChoices();
            }
        }));
        // 本方 follows the caret: a jump from the summary, a find or a category click.
        connect(m_pane, &QPlainTextEdit::cursorPositionChanged, this, Guarded([this] {
            if (isVisible()) {
                m_session.SetCaret(m_pane->SelStart());
                ShowScopeChoices();
            }
        }));
    }
}

morvasti::RecitationScope RecitationWindow::ChosenScope() const
{
    return static_cast<morvasti::RecitationScope>(Scope->currentData().toInt());
}

morvasti::RecitationWay RecitationWindow::ChosenWay() const
{
    return static_cast<morvasti::RecitationWay>(WayChoice->currentData().toInt());
}

void RecitationWindow::ReadPane()
{
    m_session.SetEntries(m_pane ? PaneDocument::Of(m_pane)->Current()->SharedEntries() : nullptr);
    if (m_pane)
        m_session.SetCaret(m_pane->SelStart());
}

void RecitationWindow::ShowScopeChoices()
{
    // The categories of the text as it is now, and the formula at the caret with its category.
    const morvasti::VerseEntries &entries = m_session.TextEntries();
    const QString chosen = Category->currentText();
    const std::int32_t category = m_session.Category();
    {
        const QSignalBlocker blocker(Category);
        Category->clear();
        for (const morvasti::VerseCategory &c : entries.categories)
            Category->addItem(Q(c.name));
    }
    const std::int32_t at = m_session.FormulaAtCaret();
    Scope->setItemText(0, at >= 0 ? QStringLiteral("本方（%1）").arg(Q(entries.entries[at].name))
                                  : QStringLiteral("本方"));
    // The whole name, always: the box's text field as wide as the longest item's text (the
    // style's own size hint leaves a few pixels short with the skin's frame).
    QStyleOptionComboBox option;
    option.initFrom(Scope);
    option.rect = QRect(0, 0, 400, Scope->sizeHint().height());
    const int chrome = 400 - Scope->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, Scope).width();
    int widest = 0;
    for (int i = 0; i < Scope->count(); ++i)
        widest = std::max(widest, Scope->fontMetrics().horizontalAdvance(Scope->itemText(i)));
    Scope->setMinimumWidth(std::max(Scope->sizeHint().width(), widest + chrome + 2));
    if (category >= 0 && category < Category->count())
        Category->setCurrentIndex(category);
    else
        Category->setCurrentIndex(std::max(0, Category->findText(chosen)));
    m_session.SetCategory(Category->currentIndex());
    if (isVisible())
        FitScreen();
}

void RecitationWindow::Open()
{
    ReadPane();
    ShowScopeChoices();
    show();
    raise();
    activateWindow();
    if (Running())
        ShowItem();
    else if (Pages->currentIndex() == SummaryPage)
        (SummaryList->count() > 0 ? static_cast<QWidget *>(SummaryList) : Start)->setFocus(Qt::OtherFocusReason);
    else
        WayChoice->setFocus(Qt::ShortcutFocusReason);
}

void RecitationWindow::OpenFormula(int position)
{
    Open();
    if (!MayReplaceRun())
        return;
    m_session.SetCaret(position);
    ShowScopeChoices();
    Scope->setCurrentIndex(Scope->findData(int(morvasti::RecitationScope::Formula)));
    BeginRun();
}

void RecitationWindow::OpenCategory(int position)
{
    Open();
    if (!MayReplaceRun())
        return;
    m_session.SetCaret(position);
    ShowScopeChoices();
    Scope->setCurrentIndex(Scope->findData(int(morvasti::RecitationScope::Category)));
    BeginRun();
}

// A run with something done in it is replaced only when the reader says so; kept, it is shown
// as it was.
bool RecitationWindow::MayReplaceRun()
{
    if (!m_session.HasProgress())
        return true;
    QMessageBox ask(QMessageBox::Question, QStringLiteral("背诵"),
                    QStringLiteral("这一轮还没有练完（%1）。").arg(Progress->text()), QMessageBox::NoButton, this);
    ask.setObjectName(QStringLiteral("RecitationReplaceRun"));
    QPushButton *keep = ask.addButton(QStringLiteral("继续这一轮"), QMessageBox::RejectRole);
    ask.addButton(QStringLiteral("重新开始"), QMessageBox::AcceptRole);
    ask.setDefaultButton(keep);
    ask.setEscapeButton(keep);
    ask.exec();
    activateWindow();
    if (ask.clickedButton() != keep && ask.clickedButton())
        return true;
    ShowItem();
    return false;
}

void RecitationWindow::StartRun()
{
    if (MayReplaceRun())
        BeginRun();
}

void RecitationWindow::BeginRun()
{
    m_voice->Stop();
    // The pane as it is now; 本方 is where the caret was last seen outside a run.
    m_session.SetEntries(m_pane ? PaneDocument::Of(m_pane)->Current()->SharedEntries() : nullptr);
    m_session.SetScope(ChosenScope());
    m_session.SetWay(ChosenWay());
    m_session.SetHint(Hint->isChecked());
    m_paneChanged = false;
    ShowStarted(m_session.Start(m_random()));
}

void RecitationWindow::ShowStarted(morvasti::StartOutcome outcome)
{
    switch (outcome) {
    case morvasti::StartOutcome::Started:
        ShowItem();
        if (Running() && m_session.RunWay() == Way::Follow)
            FollowRead();
        break;
    case morvasti::StartOutcome::NoEntries:
    case morvasti::StartOutcome::NoneInScope:
        ShowEmpty(QStringLiteral("没有可背诵的方歌"));
        break;
    case morvasti::StartOutcome::NoneMissed:
        ShowEmpty(QStringLiteral("还没有错题"));
        break;
    case morvasti::StartOutcome::NoHalves:
        ShowEmpty(QStringLiteral("这些方歌只有半句，没有可接的下句"));
        break;
    }
}

// Shows the session's item in hand as it stands: fresh, typed, revealed or checked.
void RecitationWindow::ShowItem()
{
    if (!m_session.HasRun())
        return;
    if (m_session.Finished()) {
        ShowSummary();
        return;
    }
    const Way way = m_session.RunWay();
    const morvasti::RecitationItem &item = m_session.Item();
    const morvasti::VerseEntry &entry = m_session.RunEntries().entries[item.entry];
    const QString unit = Q(morvasti::WayInfo(way).unit);
    Pages->setCurrentIndex(RunPage);
    // 挖空's verse is the question: it stands above the answer.
    PlaceVerse((way == Way::Write && !m_session.AsksBlanks()) || way == Way::NextHalf || way == Way::Composition);
    // 组成's answer is a line of names: the room under it goes to their marks.
    Answer->setMaximumHeight(way == Way::Composition ? Answer->minimumHeight() : QWIDGETSIZE_MAX);
    Verse->setAccessibleName(way == Way::Composition ? QStringLiteral("药味") : QStringLiteral("方歌"));
    Progress->setText(QStringLiteral("第 %1 %4，共 %2 %4 · 记住 %3 %4")
                          .arg(m_session.Ordinal())
                          .arg(m_session.Total())
                          .arg(m_session.Remembered())
                          .arg(unit));
    Next->setText(way == Way::NextHalf      ? QStringLiteral("下一句")
                  : way == Way::Composition ? QStringLiteral("下一方")
                                            : QStringLiteral("下一首"));
    Score->clear();
    Note->setText(m_session.IsReturn() ? QStringLiteral("再练一次") : QString());
    Next->setEnabled(false);
    // 跟读 goes on by itself.
    Next->setVisible(way != Way::Follow);
    const bool checked = m_session.Checked();
    {
        const QSignalBlocker blocker(Answer);
        m_showing = true;
        if (Answer->toPlainText() != Q(m_session.Typed()))
            Answer->setPlainText(Q(m_session.Typed()));
        m_showing = false;
        Answer->moveCursor(QTextCursor::End);
    }
    NameAnswer->setText(Q(m_session.Typed()));
    ShowDifference();
    Answer->setReadOnly(checked);
    NameAnswer->setReadOnly(checked);
    ShowAnswer->setEnabled(!checked);
    Check->setEnabled(!checked);
    switch (way) {
    case Way::Reveal:
        Prompt->setText(Shown(Q(entry.name)));
        Actions->setCurrentIndex(JudgePage);
        Reveal(false);
        Verse->setFocus(Qt::OtherFocusReason);
        break;
    case Way::Write:
    case Way::NextHalf:
        if (way == Way::Write) {
            Prompt->setText(Shown(Q(entry.name)));
        } else {
            const QString prompt = QStringLiteral("%1：%2").arg(Q(entry.name), Q(item.cue));
            Prompt->setText(Readings->isChecked() ? VerseLinesHtml({Shown(prompt)}, ReadingsFor({prompt})) : Shown(prompt));
        }
        Verse->clear();
        Verse->setAccessibleDescription(QString());
        Answer->setAccessibleName(way == Way::Write ? QStringLiteral("默写") : QStringLiteral("下句"));
        Answer->setAccessibleDescription(way == Way::Write ? QStringLiteral("凭记忆写出方歌，Ctrl+Enter 检查")
                                                           : QStringLiteral("写出接着的下句，Enter 检查"));
        Actions->setCurrentIndex(TypePage);
        Answer->setFocus(Qt::OtherFocusReason);
        break;
    case Way::Follow:
        Prompt->setText(Shown(Q(entry.name)));
        Actions->setCurrentIndex(FollowPage);
        Verse->setText(HiddenVerseHtml(Shown(Strings(item.halves)), Bools(item.lineEnds), m_session.Shown(), false,
                                       ReadingsFor(Strings(item.halves))));
        Verse->setAccessibleDescription(Strings(item.halves).mid(0, m_session.Shown()).join(QStringLiteral("，")));
        Pause->setText(QStringLiteral("暂停"));
        Pause->setEnabled(true);
        Verse->setFocus(Qt::OtherFocusReason);
        break;
    case Way::Name: {
        Prompt->setText(QStringLiteral("这是哪一方？"));
        const QStringList hidden = Strings(morvasti::VerseWithNameHidden(entry));
        Verse->setText(VerseLinesHtml(Shown(hidden), ReadingsFor(hidden)));
        Verse->setAccessibleDescription(QStringLiteral("方名已遮住；按 1 到 4 选出方名，或写出方名"));
        const std::vector<std::int32_t> &choices = m_session.Choices();
        for (int i = 0; i < 4; ++i) {
            const bool has = i < int(choices.size());
            Choices[i]->setVisible(has);
            Choices[i]->setEnabled(has && !checked);
            if (has) {
                const QString name = Shown(Q(m_session.RunEntries().entries[choices[i]].name));
                Choices[i]->setText(QStringLiteral("%1  %2").arg(i + 1).arg(name));
                Choices[i]->setAccessibleName(name);
            }
        }
        Actions->setCurrentIndex(ChoosePage);
        Verse->setFocus(Qt::OtherFocusReason);
        break;
    }
    case Way::Composition:
        Actions->setCurrentIndex(TypePage);
        Drill->ShowComposition();
        break;
    }
    if (checked)
        ShowChecked(morvasti::CheckOutcome::Checked);
    else if (way != Way::Follow)
        ShowHint();
    VerseShown();
    FitScreen();
}

// 首字提示 as it applies to the way and to what is typed so far.
void RecitationWindow::ShowHint()
{
    if (!Running() || m_session.Checked())
        return;
    const morvasti::RecitationItem &item = m_session.Item();
    switch (m_session.RunWay()) {
    case Way::Reveal:
        Verse->setText(HiddenVerseHtml(Shown(Strings(item.halves)), Bools(item.lineEnds), m_session.Shown(), m_session.Hint(),
                                       ReadingsFor(Strings(item.halves))));
        break;
    case Way::Write: {
        if (Drill->ShowBlanks())
            break;
        const std::vector<bool> hinted = m_session.HintedHalves();
        if (std::find(hinted.begin(), hinted.end(), true) == hinted.end()) {
            Verse->clear();
            break;
        }
        Verse->setText(HintedVerseHtml(Shown(Strings(item.halves)), Bools(item.lineEnds), Bools(hinted),
                                       ReadingsFor(Strings(item.halves))));
        Verse->setAccessibleDescription(QStringLiteral("首字提示"));
        break;
    }
    case Way::NextHalf:
    case Way::Name:
    case Way::Composition: {
        const std::u16string first = m_session.HintCharacter();
        Note->setText(first.empty() ? (m_session.IsReturn() ? QStringLiteral("再练一次") : QString())
                                    : QStringLiteral("首字：%1").arg(Q(first)));
        break;
    }
    }
    VerseShown();
}

// The verse takes the focus (for the run's keys) only while it shows something.
void RecitationWindow::VerseShown()
{
    Verse->setFocusPolicy(Verse->text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

// The status line: the pane changed during the run, and how the verse recited differs from the
// book's, line by line, with the book's line where it has one.
void RecitationWindow::ShowDifference()
{
    QStringList parts;
    if (m_paneChanged)
        parts << QStringLiteral("原文已改动；这一轮仍用开始时的方歌");
    const morvasti::BookDifference difference = m_session.ItemDifference();
    if (difference.Differs()) {
        QStringList lines;
        for (const std::int32_t line : difference.lines) {
            if (line < std::int32_t(difference.book->verse.size())) {
                const morvasti::VerseLine &book = difference.book->verse[std::size_t(line)];
                lines << QStringLiteral("第 %1 句原书作“%2”")
                             .arg(line + 1)
                             .arg(Q(book.first) + (book.second.empty() ? QString() : QStringLiteral("　") + Q(book.second)));
            } else {
                lines << QStringLiteral("第 %1 句原书没有").arg(line + 1);
            }
        }
        if (difference.linesLeftOut > 0)
            lines << QStringLiteral("原书后面还有 %1 句").arg(difference.linesLeftOut);
        parts << QStringLiteral("背诵的方歌与原书不同：%1").arg(lines.join(QStringLiteral("；")));
    }
    EditedNote->setText(parts.join(QStringLiteral("。")));
}

void RecitationWindow::PlaceVerse(bool underTheAnswer)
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

void RecitationWindow::Reveal(bool all)
{
    if (!Running() || m_session.RunWay() != Way::Reveal)
        return;
    if (all)
        m_session.Reveal(true);
    const morvasti::RecitationItem &item = m_session.Item();
    const int shown = m_session.Shown();
    Verse->setText(HiddenVerseHtml(Shown(Strings(item.halves)), Bools(item.lineEnds), shown, m_session.Hint(),
                                   ReadingsFor(Strings(item.halves))));
    if (shown == int(item.halves.size()))
        Verse->setAccessibleDescription(Strings(item.halves).join(QStringLiteral("，")));
    else if (shown == 0)
        Verse->setAccessibleDescription(QStringLiteral("方歌已遮住：空格露出下半句，Enter 露出全部"));
    else
        Verse->setAccessibleDescription(QStringLiteral("已露出 %1 个半句，共 %2 个").arg(shown).arg(item.halves.size()));
    Remembered->setEnabled(m_session.CanJudge(true));
}

void RecitationWindow::Judge(bool remembered)
{
    if (m_session.Judge(remembered))
        ShowItem();
}

void RecitationWindow::ShowChecked(morvasti::CheckOutcome outcome)
{
    switch (outcome) {
    case morvasti::CheckOutcome::NotNow:
        return;
    case morvasti::CheckOutcome::TooLong:
        Note->setText(QStringLiteral("输入超过 %1 字，没有检查").arg(morvasti::kRecitationLimit));
        return;
    case morvasti::CheckOutcome::NothingTyped:
        Note->setText(m_session.RunWay() == Way::Name ? QStringLiteral("请先选出或写出方名")
                                                      : QStringLiteral("还没有写字，请先写出再检查"));
        return;
    case morvasti::CheckOutcome::Checked:
        break;
    }
    const morvasti::RecitationItem &item = m_session.Item();
    const bool right = m_session.Right();
    if (m_session.RunWay() == Way::Name) {
        const QString name = Shown(Q(m_session.NameShown()));
        // The verse as written, the name in it, once answered.
        QStringList lines;
        for (const morvasti::VerseLine &line : m_session.RunEntries().entries[item.entry].verse)
            lines << Q(line.first) + (line.second.empty() ? QString() : QStringLiteral("　") + Q(line.second));
        Verse->setText(VerseLinesHtml(Shown(lines), ReadingsFor(lines)));
        Prompt->setText(QStringLiteral("这是哪一方？%1").arg(name));
        Note->setText(m_session.GaveUp() ? QStringLiteral("答案：%1，稍后再练").arg(name)
                      : right          ? QStringLiteral("对：%1").arg(name)
                                       : QStringLiteral("不对，应为 %1").arg(name));
        Verse->setAccessibleDescription(Note->text());
        for (TButton *choice : std::as_const(Choices))
            choice->setEnabled(false);
    } else if (!Drill->ShowChecked()) {
        const morvasti::RecitationResult &result = m_session.Result();
        const QString score = Q(m_session.ScoreText());
        Verse->setText(MarkedVerseHtml(Shown(result, Strings(item.halves)), Shown(Strings(item.halves)), Bools(item.lineEnds),
                                       ReadingsFor(Strings(item.halves))));
        Verse->setAccessibleDescription(QStringLiteral("%1。%2").arg(score, MarkedVerseSentences(result)));
        Score->setText(score);
        Note->setText(m_session.GaveUp() ? QStringLiteral("答案如下，稍后再练")
                      : right          ? QStringLiteral("全对")
                                       : QStringLiteral("有错，稍后再练"));
    }
    Answer->setReadOnly(true);
    NameAnswer->setReadOnly(true);
    Check->setEnabled(false);
    ShowAnswer->setEnabled(false);
    Next->setEnabled(true);
    Next->setFocus(Qt::OtherFocusReason);
    VerseShown();
    FitScreen();
}

void RecitationWindow::CheckOrNext()
{
    if (!Running())
        return;
    if (m_session.Checked()) {
        m_session.Next();
        ShowItem();
        return;
    }
    if (m_session.RunWay() == Way::Reveal) {
        const int before = m_session.Shown();
        Reveal(true);
        SayRevealed(before);
        return;
    }
    if (m_session.RunWay() == Way::Follow)
        return;
    m_session.Type(U(m_session.RunWay() == Way::Name ? NameAnswer->text() : Answer->toPlainText()));
    ShowChecked(m_session.Check());
}

void RecitationWindow::GiveUp()
{
    if (!Running())
        return;
    m_session.Type(U(m_session.RunWay() == Way::Name ? NameAnswer->text() : Answer->toPlainText()));
    if (m_session.GiveUp())
        ShowChecked(morvasti::CheckOutcome::Checked);
}

void RecitationWindow::Choose(int choice)
{
    if (m_session.Choose(choice)) {
        NameAnswer->setText(Q(m_session.Typed()));
        ShowChecked(morvasti::CheckOutcome::Checked);
    }
}

void RecitationWindow::ShowSummary()
{
    Pages->setCurrentIndex(SummaryPage);
    EditedNote->clear();
    const QString unit = Q(morvasti::WayInfo(m_session.RunWay()).unit);
    SummaryList->clear();
    const std::vector<morvasti::SummaryRow> rows = m_session.Summary();
    for (const morvasti::SummaryRow &row : rows)
        SummaryList->addItem(QStringLiteral("%1（错 %2 次）").arg(Q(row.what)).arg(row.misses));
    QString text = m_session.RunWay() == Way::Follow
                       ? QStringLiteral("跟读完了：共 %1 %2。").arg(m_session.Total()).arg(unit)
                       : QStringLiteral("练完了：共 %1 %3，第一次就对的 %2 %3。")
                             .arg(m_session.Total())
                             .arg(m_session.RightAtFirstTry())
                             .arg(unit);
    if (!rows.empty())
        text += QStringLiteral("下面这些练了不止一次：");
    SummaryText->setText(text);
    // No list and no retry when nothing was missed.
    SummaryList->setVisible(!rows.empty());
    Retry->setVisible(!rows.empty());
    Retry->setEnabled(!rows.empty());
    if (!rows.empty()) {
        SummaryList->setCurrentRow(0);
        SummaryList->setFocus(Qt::OtherFocusReason);
    } else {
        Start->setFocus(Qt::OtherFocusReason);
    }
    // The caret may have moved during the run: 本方 says where it is now.
    ReadPane();
    ShowScopeChoices();
    FitScreen();
}

void RecitationWindow::ShowEmpty(const QString &text)
{
    Pages->setCurrentIndex(EmptyPage);
    EditedNote->clear();
    Empty->setText(text);
}

void RecitationWindow::RetryMissed()
{
    ShowStarted(m_session.RetryMissed(m_random()));
}

void RecitationWindow::OpenSummaryRow(int row)
{
    const std::vector<morvasti::SummaryRow> rows = m_session.Summary();
    if (!m_pane || row < 0 || row >= int(rows.size()))
        return;
    // The pane may have been edited since the run began: find the entry again in its text now.
    const std::shared_ptr<const PaneText> text = PaneDocument::Of(m_pane)->Current();
    const std::u16string_view now = text->View();
    const morvasti::VerseEntries &current = text->Entries();
    const std::u16string key = morvasti::EntryKey(m_session.RunEntries().entries[rows[std::size_t(row)].entry]);
    const auto found = std::find_if(current.entries.begin(), current.entries.end(),
                                    [&](const morvasti::VerseEntry &e) { return morvasti::EntryKey(e) == key; });
    if (found == current.entries.end()) {
        Note->setText(QStringLiteral("原文中已找不到这一方"));
        return;
    }
    // As find does: the entry's line on top, its number and name selected.
    const int nameEnd = static_cast<int>(found->name.data() + found->name.size() - now.data());
    m_pane->ShowAtTop(found->lineStart, nameEnd - found->lineStart);
}

void RecitationWindow::ExportCards()
{
    // The scope as the pane's text is now; a run that is open is left as it is.
    ReadPane();
    m_session.SetScope(ChosenScope());
    const std::vector<std::int32_t> entries = m_session.EntriesOfScope();
    const morvasti::VerseEntries &now = m_session.TextEntries();
    if (entries.empty()) {
        EditedNote->setText(now.entries.empty() ? QStringLiteral("没有可背诵的方歌")
                                                : QStringLiteral("这个范围没有方歌可导出"));
        return;
    }
    QString error;
    int cards = 0;
    const std::string text = CardsInScript(Drill->CardsText(now, entries, &cards));
    const QString path = cards_export::Save(
        this, cards_export::SuggestedName(Drill->CardsName(Q(m_session.ScopeName()))), text, &error);
    if (path.isEmpty()) {
        if (!error.isEmpty()) {
            Note->setText(error);
            EditedNote->setText(error);
        }
        return;
    }
    int edited = 0;
    for (const std::int32_t entry : entries)
        edited += morvasti::DifferenceFromBook(now, entry).Differs() ? 1 : 0;
    QString done = QStringLiteral("已导出 %1 张卡片到 %2").arg(cards).arg(path);
    if (edited > 0 && Drill->CardsChosen() == CompositionDrill::Cards::Composition)
        done += QStringLiteral("；其中 %1 首的方歌与原书不同，它们的卡片另有编号，导入后不会替换原书的卡片").arg(edited);
    else if (edited > 0)
        done += QStringLiteral("；其中 %1 张的方歌与原书不同，另有卡片编号，导入后不会替换原书的卡片").arg(edited);
    EditedNote->setText(done);
}

// The window's size follows its content up to the screen's available area; past that the pages
// scroll.
void RecitationWindow::FitScreen()
{
    const QScreen *where = screen() ? screen() : (m_owner ? m_owner->screen() : nullptr);
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QMargins frame = frameGeometry().isValid() && isVisible()
                               ? QMargins(geometry().left() - frameGeometry().left(),
                                          geometry().top() - frameGeometry().top(),
                                          frameGeometry().right() - geometry().right(),
                                          frameGeometry().bottom() - geometry().bottom())
                               : QMargins();
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    setMaximumSize(room);
    Pages->adjustSize();
    const QSize pages = Pages->sizeHint();
    const QSize wanted = sizeHint() - PagesView->sizeHint() + pages +
                         QSize(PagesView->verticalScrollBar()->sizeHint().width(), 2);
    const QSize size = wanted.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    if (size != this->size())
        resize(size);
    // Keep the frame on the screen.
    if (isVisible()) {
        QRect g = frameGeometry();
        if (g.bottom() > area.bottom())
            g.moveBottom(area.bottom());
        if (g.right() > area.right())
            g.moveRight(area.right());
        if (g.top() < area.top())
            g.moveTop(area.top());
        if (g.left() < area.left())
            g.moveLeft(area.left());
        if (g.topLeft() != frameGeometry().topLeft())
            move(g.topLeft());
    }
}

bool RecitationWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The text size keys change the verse's face: its readings follow it.
    if (watched == Verse && event->type() == QEvent::FontChange && Readings->isChecked())
        QTimer::singleShot(0, this, Guarded([this] { ShowVerseAgain(); }));
    if (watched == Answer && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // In 默写 Enter starts a new line until the answer is checked; a half line has one.
        if (enter && key->modifiers() == Qt::NoModifier &&
            (m_session.RunWay() != Way::Write || m_session.Checked() || !Running())) {
            CheckOrNext();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecitationWindow::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    // Enter and Space on a focused control do what that control does: a button is pressed, a
    // choice box of the run starts a run with what it holds.
    if (plain && enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && !qobject_cast<QCheckBox *>(focus)) {
            button->click();
            return;
        }
        if (qobject_cast<QComboBox *>(focus) || qobject_cast<QCheckBox *>(focus)) {
            StartRun();
            return;
        }
    }
    if (plain && enter && focus == NameAnswer) {
        CheckOrNext();
        return;
    }
    const bool onTheRun = focus == Verse || focus == this || !focus;
    if (plain && Pages->currentIndex() == RunPage && Running() && onTheRun) {
        const Way way = m_session.RunWay();
        switch (event->key()) {
        case Qt::Key_Space:
            if (way == Way::Reveal) {
                const int before = m_session.Shown();
                m_session.Reveal(false);
                Reveal(false);
                SayRevealed(before);
                return;
            }
            if (way == Way::Follow) {
                PauseOrContinue();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CheckOrNext();
            return;
        case Qt::Key_Y:
            if (way == Way::Reveal) {
                Judge(true);
                return;
            }
            break;
        case Qt::Key_N:
            if (way == Way::Reveal) {
                Judge(false);
                return;
            }
            break;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
            if (way == Way::Name) {
                Choose(event->key() - Qt::Key_1);
                return;
            }
            break;
        default:
            break;
        }
    }
    if (plain && enter) {
        // Elsewhere Enter starts a run (a dialog would close), except on the summary page.
        if (Pages->currentIndex() == EmptyPage)
            StartRun();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecitationWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        FitScreen();
        PlaceBeside(this, m_owner);
    }
}

void RecitationWindow::hideEvent(QHideEvent *event)
{
    // Closed (Esc, the caption's button, the program ending): nothing goes on being said.
    m_voice->Stop();
    QDialog::hideEvent(event);
}

bool RecitationWindow::FollowPaused() const
{
    return m_voice->State() == RecitationVoice::Beat::Paused;
}

SpeechReader *RecitationWindow::Reader() const
{
    return m_voice->Reader();
}

void RecitationWindow::UseSpeech(std::function<SpeechReader *()> source)
{
    m_voice->UseReader(std::move(source));
}

VerseReadings RecitationWindow::ReadingsFor(const QStringList &parts) const
{
    VerseReadings out;
    // The lines that differ from the book, where the verse is shown by its lines (接句 shows a half).
    if (Running() && m_session.RunWay() != Way::NextHalf)
        for (const std::int32_t line : m_session.ItemDifference().lines)
            out.editedLines << line;
    if (!Readings->isChecked())
        return out;
    // The face, size and colour of the panes' readings.
    QFont textFont = Verse->font();
    textFont.setPixelSize(QFontInfo(Verse->font()).pixelSize());
    const QFont readingFont = platform::AnnotationFont(textFont);
    out.pixelSize = readingFont.pixelSize();
    out.family = readingFont.family();
    out.ink = platform::AnnotationInk(Verse->palette().color(QPalette::WindowText),
                                      Verse->palette().color(QPalette::Window));
    for (const QString &part : parts) {
        // Positions in code units to code points.
        QList<int> pointAt(part.size() + 1, 0);
        int points = 0;
        for (int i = 0; i < part.size(); ++i) {
            pointAt[i] = points;
            if (!(part.at(i).isHighSurrogate() && i + 1 < part.size() && part.at(i + 1).isLowSurrogate()))
                ++points;
        }
        QStringList readings(points);
        for (const morvasti::CharReading &r : morvasti::ReadingsOf(U(part)))
            readings[pointAt[r.start]] = Q(std::u16string(r.reading));
        out.parts << readings;
    }
    return out;
}

void RecitationWindow::SetTraditional(bool traditional)
{
    ScriptAction->setChecked(traditional);
    if (m_traditional == traditional)
        return;
    m_traditional = traditional;
    ShowVerseAgain();
}

QString RecitationWindow::Shown(const QString &text) const
{
    return m_traditional ? PaneScript::AsTraditional(text) : text;
}

QStringList RecitationWindow::Shown(const QStringList &texts) const
{
    if (!m_traditional)
        return texts;
    QStringList out;
    out.reserve(texts.size());
    for (const QString &text : texts)
        out << PaneScript::AsTraditional(text);
    return out;
}

// The marks of a check with the verse's characters as shown: the marks follow the verse's
// characters in order, and the shown halves have them at the same places.
morvasti::RecitationResult RecitationWindow::Shown(const morvasti::RecitationResult &result,
                                                  const QStringList &halves) const
{
    if (!m_traditional)
        return result;
    QList<std::pair<char32_t, char32_t>> pairs;
    const QStringList shown = Shown(halves);
    for (qsizetype h = 0; h < halves.size(); ++h) {
        const QList<uint> from = halves[h].toUcs4();
        const QList<uint> to = shown[h].toUcs4();
        for (qsizetype i = 0; i < from.size() && i < to.size(); ++i)
            pairs.append({char32_t(from[i]), char32_t(to[i])});
    }
    morvasti::RecitationResult out = result;
    qsizetype at = 0;
    for (morvasti::CharMark &mark : out.marks) {
        if (mark.kind == morvasti::MarkKind::Extra)
            continue;
        qsizetype look = at;
        while (look < pairs.size() && pairs[look].first != mark.expected)
            ++look;
        if (look == pairs.size())
            continue;
        mark.expected = pairs[look].second;
        at = look + 1;
    }
    return out;
}

// The cards in the script shown: the ids are made from the simplified entries, so they stay.
std::string RecitationWindow::CardsInScript(const std::string &cards) const
{
    return m_traditional ? PaneScript::AsTraditional(QString::fromStdString(cards)).toStdString() : cards;
}

// The verse shown again as it stands (注音 switched, the text size changed); nothing is said.
void RecitationWindow::ShowVerseAgain()
{
    if (Running())
        ShowItem();
}

// 逐句显示 with 朗读 ticked: the halves just revealed are read.
void RecitationWindow::SayRevealed(int before)
{
    if (!Speak->isChecked() || !Running() || m_session.RunWay() != Way::Reveal)
        return;
    if (m_session.Shown() > before)
        m_voice->Say(Strings(m_session.Item().halves).mid(before, m_session.Shown() - before));
}

void RecitationWindow::FollowRead()
{
    if (!Running() || m_session.RunWay() != Way::Follow)
        return;
    const QStringList halves = Strings(m_session.Item().halves);
    const int half = m_session.FollowHalf();
    if (half < halves.size())
        m_voice->Follow(halves.at(half));
}

// What 跟读 does now, in words.
void RecitationWindow::ShowBeat()
{
    switch (m_voice->State()) {
    case RecitationVoice::Beat::Reading:
        Pause->setText(QStringLiteral("暂停"));
        FollowState->setText(m_session.Repeats() > 1
                                 ? QStringLiteral("正在读第 %1 遍，听……").arg(m_session.FollowRepetition() + 1)
                                 : QStringLiteral("正在读，听……"));
        break;
    case RecitationVoice::Beat::Repeating:
        Pause->setText(QStringLiteral("暂停"));
        FollowState->setText(QStringLiteral("请跟读"));
        break;
    case RecitationVoice::Beat::Paused:
        Pause->setText(QStringLiteral("继续"));
        FollowState->setText(QStringLiteral("已暂停，按空格继续"));
        break;
    case RecitationVoice::Beat::Idle:
        break;
    }
}

// A beat is over: the next reading, half or formula.
void RecitationWindow::FollowGoOn()
{
    if (!m_session.FollowNext())
        return;
    ShowItem();
    FollowRead();
}

void RecitationWindow::PauseOrContinue()
{
    if (Running() && m_session.RunWay() == Way::Follow)
        m_voice->PauseOrContinue();
}

// No voice for Chinese, or the engine failed: said where the reader looks, and 朗读 off with
// the reason in its tip. The next 朗读 or 跟读 tries a voice again.
void RecitationWindow::ShowNoVoice()
{
    Speak->setChecked(false);
    Speak->setToolTip(QStringLiteral("%1；再勾选朗读会再试一次").arg(kNoChineseVoice));
    Speak->setAccessibleDescription(Speak->toolTip());
    if (Running() && m_session.RunWay() == Way::Follow) {
        FollowState->setText(kNoChineseVoice);
        Pause->setEnabled(false);
    } else {
        Note->setText(kNoChineseVoice);
    }
}
