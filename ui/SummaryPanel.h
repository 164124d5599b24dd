// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitationSession.h"

#include <QPointer>
#include <QWidget>

class QListWidget;

namespace platform {
class TButton;
class TLabel;
class TMemo;
} // namespace platform

// The end of a run: how many were right at the first try, and those that needed more, each
// opening its formula in the pane; 再练错题 starts a run of them.
class SummaryPanel : public QWidget
{
    Q_OBJECT
public:
    SummaryPanel(const morvasti::RecitationSession &session, platform::TMemo *pane, QWidget *parent);

    // Shows the session's summary; false when nothing needed more (no list to take the focus).
    bool Show();
    // The list takes the focus where it has rows; false when it has none.
    bool TakeFocus();

    // A row's formula opened in the pane, its entry line at the top (found again in the text as
    // it is now: it may have been edited since the run began).
    void Open(int row);

signals:
    void RetryAsked();
    // The row's formula is no longer in the pane's text.
    void Missing();

private:
    const morvasti::RecitationSession &m_session;
    QPointer<platform::TMemo> m_pane;
    platform::TLabel *m_text;
    QListWidget *m_list;
    platform::TButton *m_retry;
};
