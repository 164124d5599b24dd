// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationChoices.h"

#include "CompositionDrill.h"
#include "Platform.h"
#include "RecitePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

using namespace platform;
using morvasti::RecitationScope;
using morvasti::RecitationWay;

namespace {


QComboBox *Combo(QWidget *window, const QString &name, const QString &accessible)
{
    auto *box = new TComboBox(window);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // The whole text of the chosen item, always: 本方 names formulas of up to eight characters.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

QCheckBox *Tick(QWidget *window, const QString &name, const QString &text, const QString &tip)
{
    auto *box = new QCheckBox(text, window);
    box->setObjectName(name);
    box->setAccessibleName(text);
    if (!tip.isEmpty()) {
        box->setToolTip(tip);
        box->setAccessibleDescription(tip);
    }
    return box;
}

TLabel *Caption(QWidget *window, const QString &name, const QString &text, QWidget *buddy)
{
    TLabel *label = MakeReciteLabel(window, name, QString());
    label->setText(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

RecitationChoices::RecitationChoices(QWidget *window, morvasti::RecitationSession &session)
    : QObject(window), m_session(session)
{
    Build(window);
    m_rows = new QGridLayout;
    m_rows->setHorizontalSpacing(6);
    m_rows->setVerticalSpacing(6);
    m_rows->addWidget(Caption(window, QStringLiteral("RecitationScopeCaption"), QStringLiteral("范围："), m_scope), 0, 0);
    m_rows->addWidget(m_scope, 0, 1);
    m_rows->addWidget(m_category, 0, 2);
    m_rows->addWidget(Caption(window, QStringLiteral("RecitationOrderCaption"), QStringLiteral("顺序："), m_order), 0, 3);
    m_rows->addWidget(m_order, 0, 4);
    m_rows->addWidget(Caption(window, QStringLiteral("RecitationWayCaption"), QStringLiteral("方式："), m_way), 1, 0);
    m_rows->addWidget(m_way, 1, 1);
    m_rows->addWidget(m_hint, 1, 2);
    m_rows->addWidget(m_start, 1, 3);
    m_rows->addWidget(m_export, 1, 4);
    m_rows->addWidget(Caption(window, QStringLiteral("RecitationRepeatsCaption"), QStringLiteral("遍数："), m_repeats), 2, 0);
    m_rows->addWidget(m_repeats, 2, 1);
    auto *shown = new QHBoxLayout;
    shown->setSpacing(12);
    shown->addWidget(m_readings);
    shown->addWidget(m_speak);
    shown->addStretch();
    m_rows->addLayout(shown, 2, 2, 1, 3);
    m_drill = new CompositionDrill(window, session);
    m_drill->Place(shown, m_rows, 3, 3);
    m_rows->setColumnStretch(2, 1);
    Connect();
    m_category->setEnabled(false);
    m_speak->setEnabled(Way() == RecitationWay::Reveal);
    m_drill->WayChosen(Way());
}

void RecitationChoices::Build(QWidget *window)
{
    m_scope = Combo(window, QStringLiteral("RecitationScope"), QStringLiteral("范围"));
    m_scope->addItem(QStringLiteral("本方"), int(RecitationScope::Formula));
    m_scope->addItem(QStringLiteral("本类"), int(RecitationScope::Category));
    m_scope->addItem(QStringLiteral("全部"), int(RecitationScope::All));
    m_scope->addItem(QStringLiteral("错题"), int(RecitationScope::Missed));
    m_category = Combo(window, QStringLiteral("RecitationCategory"), QStringLiteral("分类"));
    m_order = Combo(window, QStringLiteral("RecitationOrder"), QStringLiteral("顺序"));
    m_order->addItem(QStringLiteral("原序"), int(morvasti::RecitationOrder::Original));
    m_order->addItem(QStringLiteral("随机"), int(morvasti::RecitationOrder::Random));
    m_way = Combo(window, QStringLiteral("RecitationWay"), QStringLiteral("方式"));
    for (const morvasti::RecitationWayInfo &way : morvasti::RecitationWays())
        m_way->addItem(Q(way.name), int(way.way));
    m_way->setCurrentIndex(m_way->findData(int(RecitationWay::Write)));
    m_hint = Tick(window, QStringLiteral("RecitationHint"), QStringLiteral("首字提示"), QString());
    m_readings = Tick(window, QStringLiteral("RecitationReadings"), QStringLiteral("注音"),
                      QStringLiteral("在露出的字上标出读音"));
    m_speak = Tick(window, QStringLiteral("RecitationSpeak"), QStringLiteral("朗读"),
                   QStringLiteral("逐句显示时读出露出的半句（跟读总会读出，其他方式不朗读）"));
    m_repeats = Combo(window, QStringLiteral("RecitationRepeats"), QStringLiteral("遍数"));
    for (int n = 1; n <= morvasti::kMostFollowRepeats; ++n)
        m_repeats->addItem(QStringLiteral("%1 遍").arg(n), n);
    m_repeats->setToolTip(QStringLiteral("跟读时每个半句读几遍"));
    m_repeats->setAccessibleDescription(m_repeats->toolTip());
    m_repeats->setEnabled(false);
    m_start = MakeReciteButton(window, QStringLiteral("RecitationStart"), QStringLiteral("开始"),
                               QStringLiteral("按所选范围、顺序和方式开始一轮背诵"));
    m_export = MakeReciteButton(window, QStringLiteral("RecitationExport"), QStringLiteral("导出卡片…"),
                                QStringLiteral("把所选范围的方歌存为可导入的卡片文件"));
}

void RecitationChoices::Connect()
{
    connect(m_scope, &QComboBox::currentIndexChanged, this, Guarded([this] {
        m_session.SetScope(Scope());
        m_category->setEnabled(Scope() == RecitationScope::Category);
    }));
    connect(m_category, &QComboBox::currentIndexChanged, this, Guarded([this](int index) {
        if (index >= 0)
            m_session.SetCategory(index);
    }));
    connect(m_order, &QComboBox::currentIndexChanged, this, Guarded([this] {
        m_session.SetOrder(static_cast<morvasti::RecitationOrder>(m_order->currentData().toInt()));
    }));
    connect(m_way, &QComboBox::currentIndexChanged, this, Guarded([this] { ShowWay(); }));
    connect(m_repeats, &QComboBox::currentIndexChanged, this,
            Guarded([this] { m_session.SetRepeats(m_repeats->currentData().toInt()); }));
    connect(m_readings, &QCheckBox::toggled, this, Guarded([this] { emit ReadingsToggled(); }));
    connect(m_hint, &QCheckBox::toggled, this, Guarded([this](bool on) {
        m_session.SetHint(on);
        emit HintToggled();
    }));
    connect(m_start, &TButton::Click, this, Guarded([this] { emit StartAsked(); }));
    connect(m_export, &TButton::Click, this, Guarded([this] { emit ExportAsked(); }));
}

void RecitationChoices::ShowWay()
{
    m_session.SetWay(Way());
    m_hint->setToolTip(Q(morvasti::WayInfo(Way()).hint));
    m_hint->setAccessibleDescription(m_hint->toolTip());
    m_hint->setEnabled(Way() != RecitationWay::Follow);
    m_repeats->setEnabled(Way() == RecitationWay::Follow);
    // 朗读 does something in 逐句显示 only; 跟读 always reads.
    m_speak->setEnabled(Way() == RecitationWay::Reveal);
    // 组成 shows drugs' names, not verse, so 注音 has nothing to go over.
    m_readings->setEnabled(Way() != RecitationWay::Composition);
    m_drill->WayChosen(Way());
}

morvasti::RecitationScope RecitationChoices::Scope() const
{
    return static_cast<RecitationScope>(m_scope->currentData().toInt());
}

morvasti::RecitationWay RecitationChoices::Way() const
{
    return static_cast<RecitationWay>(m_way->currentData().toInt());
}

bool RecitationChoices::Hint() const
{
    return m_hint->isChecked();
}

bool RecitationChoices::Readings() const
{
    return m_readings->isChecked();
}

bool RecitationChoices::Speak() const
{
    return m_speak->isChecked();
}

void RecitationChoices::ChooseScope(morvasti::RecitationScope scope)
{
    m_scope->setCurrentIndex(m_scope->findData(int(scope)));
}

void RecitationChoices::ShowScopes()
{
    const morvasti::VerseEntries &entries = m_session.TextEntries();
    const QString chosen = m_category->currentText();
    const std::int32_t category = m_session.Category();
    {
        const QSignalBlocker blocker(m_category);
        m_category->clear();
        for (const morvasti::VerseCategory &c : entries.categories)
            m_category->addItem(Q(c.name));
    }
    const std::int32_t at = m_session.FormulaAtCaret();
    m_scope->setItemText(0, at >= 0 ? QStringLiteral("本方（%1）").arg(Q(entries.entries[at].name))
                                    : QStringLiteral("本方"));
    // The whole name, always: the box's text field as wide as the longest item's text (the
    // style's own size hint leaves a few pixels short with the skin's frame).
    QStyleOptionComboBox option;
    option.initFrom(m_scope);
    option.rect = QRect(0, 0, 400, m_scope->sizeHint().height());
    const int chrome = 400 - m_scope->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, m_scope).width();
    int widest = 0;
    for (int i = 0; i < m_scope->count(); ++i)
        widest = std::max(widest, m_scope->fontMetrics().horizontalAdvance(m_scope->itemText(i)));
    m_scope->setMinimumWidth(std::max(m_scope->sizeHint().width(), widest + chrome + 2));
    if (category >= 0 && category < m_category->count())
        m_category->setCurrentIndex(category);
    else
        m_category->setCurrentIndex(std::max(0, m_category->findText(chosen)));
    m_session.SetCategory(m_category->currentIndex());
}

void RecitationChoices::ShowNoVoice(const QString &why)
{
    m_speak->setChecked(false);
    m_speak->setToolTip(QStringLiteral("%1；再勾选朗读会再试一次").arg(why));
    m_speak->setAccessibleDescription(m_speak->toolTip());
}

void RecitationChoices::FocusWay()
{
    m_way->setFocus(Qt::ShortcutFocusReason);
}

void RecitationChoices::FocusStart()
{
    m_start->setFocus(Qt::OtherFocusReason);
}
