// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitationScript.h"
#include "RecitationSession.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <random>

class QAction;
class QScrollArea;
class QStackedWidget;
class RecitationChoices;
class RecitationRun;
class RecitationVoice;
class SummaryPanel;

namespace platform {
class TButton;
class TLabel;
class TMemo;
class SpeechReader;
} // namespace platform

// The recitation window "背诵": a modeless window owned by the main window that tests the reader
// on the verses of the pane. The reader picks a scope (本方, 本类, 全部, 错题), an order and one of
// the ways to recite, then goes through the run: 逐句显示 (the verse hidden, revealed half by
// half, then 记住了 or 没记住), 默写 (the verse typed from memory and compared character by
// character), 接句 (the half that follows a half), 认方 (the formula named from its verse) and 跟读
// (each half read aloud, to be said after). An item missed comes back later in the run; at the
// end a summary lists what needed more.
// The state of all this is a morvasti::RecitationSession. The window coordinates the choices
// (RecitationChoices.h), the run page with one panel per way (RecitationRun.h), the summary
// (SummaryPanel.h), the status line, the export and the fit to the screen. A run reads the
// pane's text when it starts and keeps those entries. What was missed is kept for as long as the program runs,
// nowhere else; "导出卡片…" writes a scope's cards to a file the reader names (CardsExport.h).
//
// The main window creates it at the first Ctrl+R; nothing of it exists before.
class RecitationWindow : public QDialog
{
    Q_OBJECT
public:
    using Way = morvasti::RecitationWay;

    RecitationWindow(QWidget *owner, platform::TMemo *pane);
    ~RecitationWindow() override;

    // Ctrl+R: the window opens (or comes to the front) as it was left; 本方 names the formula at
    // the caret.
    void Open();
    // The context menu's entries: a run of the formula at a position of the pane's whole text,
    // or of its category.
    void OpenFormula(int position) { OpenScope(position, morvasti::RecitationScope::Formula); }
    void OpenCategory(int position) { OpenScope(position, morvasti::RecitationScope::Category); }

    void StartRun();
    // Checks the typed answer, or goes on to the next item once checked.
    void CheckOrNext();
    // 跟读 paused (Space): the half being read is read again from its start when it goes on.
    bool FollowPaused() const;
    // The reader that says the verse, made at the first 朗读 or 跟读.
    platform::SpeechReader *Reader() const;
    // The program's reader, for the voice to speak through from its first half on.
    void UseSpeech(std::function<platform::SpeechReader *()> source);

    bool Running() const { return m_session.Running(); }
    const morvasti::RecitationSession &Session() const { return m_session; }

    // The verse, the names and the cards in traditional characters (简/繁 of the main window);
    // what is checked stays the simplified verse.
    void SetTraditional(bool traditional);
    bool ShowsTraditional() const { return m_script.Traditional(); }

signals:
    // The reader asked for 简/繁 here: the main window switches, and calls SetTraditional.
    void ScriptAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Connect();
    void ConnectPane();
    void OpenScope(int position, morvasti::RecitationScope scope);
    void ExportCards();

    void ReadPane();
    bool MayReplaceRun();
    void BeginRun();
    void ShowDifference();
    void ShowScopeChoices();
    void ShowStarted(morvasti::StartOutcome outcome);
    void ShowItem();
    void ShowSummary();
    void ShowEmpty(const QString &text);
    void FitScreen();
    void ShowNoVoice();

    QWidget *m_owner;
    QPointer<platform::TMemo> m_pane;
    morvasti::RecitationSession m_session;
    std::mt19937 m_random;
    bool m_placed = false;
    bool m_paneChanged = false; // the pane's text changed during the run
    RecitationScript m_script;

    // The widgets are the window's own; tests find them by their object names.
    RecitationVoice *m_voice = nullptr;
    RecitationChoices *m_choices = nullptr;
    RecitationRun *m_run = nullptr;
    SummaryPanel *m_summary = nullptr;
    platform::TLabel *m_empty = nullptr;
    platform::TLabel *m_editedNote = nullptr; // the status line
    QStackedWidget *m_pages = nullptr;        // the run, the summary, the empty message
    QScrollArea *m_pagesView = nullptr;       // the pages scroll where the screen has no room for them
    QAction *m_scriptAction = nullptr;        // 简/繁 (Ctrl+T)
};
