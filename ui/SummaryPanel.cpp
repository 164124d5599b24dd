// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "SummaryPanel.h"

#include "PaneDocument.h"
#include "Platform.h"
#include "RecitePanel.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;
using Way = morvasti::RecitationWay;

SummaryPanel::SummaryPanel(const morvasti::RecitationSession &session, TMemo *pane, QWidget *parent)
    : QWidget(parent), m_session(session), m_pane(pane)
{
    m_text = MakeReciteLabel(this, QStringLiteral("RecitationSummary"), QStringLiteral("小结"));
    m_text->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("RecitationSummaryList"));
    m_list->setAccessibleName(QStringLiteral("练了不止一次的方歌"));
    m_list->setAccessibleDescription(QStringLiteral("每方一行；回车或单击即在原文中打开"));
    m_retry = MakeReciteButton(this, QStringLiteral("RecitationRetry"), QStringLiteral("再练错题"),
                               QStringLiteral("把这一轮练了不止一次的再练一轮"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(m_text);
    rows->addWidget(m_list, 1);
    rows->addWidget(m_retry, 0, Qt::AlignRight);
    rows->addStretch();
    connect(m_retry, &TButton::Click, this, Guarded([this] { emit RetryAsked(); }));
    const auto open = [this](QListWidgetItem *item) { Open(m_list->row(item)); };
    connect(m_list, &QListWidget::itemActivated, this, Guarded(open));
    connect(m_list, &QListWidget::itemClicked, this, Guarded(open));
}

bool SummaryPanel::Show()
{
    const morvasti::RecitationSession &session = m_session;
    const QString unit = Q(morvasti::WayInfo(session.RunWay()).unit);
    m_list->clear();
    const std::vector<morvasti::SummaryRow> rows = session.Summary();
    for (const morvasti::SummaryRow &row : rows)
        m_list->addItem(QStringLiteral("%1（错 %2 次）").arg(Q(row.what)).arg(row.misses));
    QString text = session.RunWay() == Way::Follow
                       ? QStringLiteral("跟读完了：共 %1 %2。").arg(session.Total()).arg(unit)
                       : QStringLiteral("练完了：共 %1 %3，第一次就对的 %2 %3。")
                             .arg(session.Total())
                             .arg(session.RightAtFirstTry())
                             .arg(unit);
    if (!rows.empty())
        text += QStringLiteral("下面这些练了不止一次：");
    m_text->setText(text);
    // No list and no retry when nothing was missed.
    m_list->setVisible(!rows.empty());
    m_retry->setVisible(!rows.empty());
    m_retry->setEnabled(!rows.empty());
    if (rows.empty())
        return false;
    m_list->setCurrentRow(0);
    return TakeFocus();
}

bool SummaryPanel::TakeFocus()
{
    if (m_list->count() == 0)
        return false;
    m_list->setFocus(Qt::OtherFocusReason);
    return true;
}

void SummaryPanel::Open(int row)
{
    const std::vector<morvasti::SummaryRow> rows = m_session.Summary();
    if (!m_pane || row < 0 || row >= int(rows.size()))
        return;
    const std::shared_ptr<const PaneText> text = PaneDocument::Of(m_pane)->Current();
    const std::u16string_view now = text->View();
    const morvasti::VerseEntries &current = text->Entries();
    const std::u16string key = morvasti::EntryKey(m_session.RunEntries().entries[rows[std::size_t(row)].entry]);
    const auto found = std::find_if(current.entries.begin(), current.entries.end(),
                                    [&](const morvasti::VerseEntry &e) { return morvasti::EntryKey(e) == key; });
    if (found == current.entries.end()) {
        emit Missing();
        return;
    }
    // As find does: the entry's line on top, its number and name selected.
    const int nameEnd = static_cast<int>(found->name.data() + found->name.size() - now.data());
    m_pane->ShowAtTop(found->lineStart, nameEnd - found->lineStart);
}
