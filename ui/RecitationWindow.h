// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitationSession.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <random>

class CompositionDrill;
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class RecitationVoice;
struct VerseReadings;

namespace platform {
class TButton;
class TEdit;
class TLabel;
class TMemo;
class SpeechReader;
} // namespace platform

// The recitation window "背诵": a modeless window owned by the main window that tests the reader
// on the verses of the pane. The reader picks a scope (本方, 本类, 全部, 错题), an order and one of
// four ways to recite, then goes through the run: 逐句显示 (the verse hidden, revealed half by
// half, then 记住了 or 没记住), 默写 (the verse typed from memory and compared character by
// character), 接句 (the half that follows a half) and 认方 (the formula named from its verse).
// An item missed comes back later in the run; at the end a summary lists what needed more.
// The state of all this is a morvasti::RecitationSession; the window shows it and forwards the
// reader's keys and clicks to it. A run reads the pane's text when it starts and keeps those
// entries. What was missed is kept for as long as the program runs, nowhere else; "导出卡片…"
// writes a scope's cards to a file the reader names (CardsExport.h).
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
    void OpenFormula(int position);
    void OpenCategory(int position);

    void StartRun();
    // Checks the typed answer, or goes on to the next item once checked.
    void CheckOrNext();
    void Reveal(bool all);
    void Judge(bool remembered);
    void Choose(int choice);
    void GiveUp();
    void RetryMissed();
    void ExportCards();
    void OpenSummaryRow(int row);
    // The verse, the names and the cards in traditional characters (简/繁 of the main window);
    // what is checked stays the simplified verse.
    void SetTraditional(bool traditional);
    bool ShowsTraditional() const { return m_traditional; }

    // 跟读's Space: a pause, or on from where it paused (the half being read is read again).
    void PauseOrContinue();
    bool FollowPaused() const;
    // The reader that says the verse, made at the first 朗读 or 跟读.
    platform::SpeechReader *Reader() const;
    // The program's reader, for the voice to speak through from its first half on.
    void UseSpeech(std::function<platform::SpeechReader *()> source);

    bool Running() const { return m_session.Running(); }
    const morvasti::RecitationSession &Session() const { return m_session; }

    QComboBox *Scope = nullptr;
    QComboBox *Category = nullptr;
    QComboBox *Order = nullptr;
    QComboBox *WayChoice = nullptr;
    QCheckBox *Hint = nullptr;
    QCheckBox *Readings = nullptr; // 注音 over the verse shown
    QCheckBox *Speak = nullptr;    // 朗读: 逐句显示 reads each half as it is revealed
    QComboBox *Repeats = nullptr;  // 跟读: how many times each half is read
    platform::TButton *Start = nullptr;
    platform::TButton *Export = nullptr;
    CompositionDrill *Drill = nullptr; // 组成, 挖空 and the composition cards

    platform::TLabel *Progress = nullptr;
    platform::TLabel *Prompt = nullptr;
    platform::TLabel *Verse = nullptr;
    platform::TLabel *Score = nullptr;
    platform::TLabel *Note = nullptr;
    platform::TLabel *EditedNote = nullptr;
    platform::TButton *Next = nullptr;

    platform::TButton *Remembered = nullptr;
    platform::TButton *Forgotten = nullptr;
    QPlainTextEdit *Answer = nullptr;
    platform::TButton *Check = nullptr;
    platform::TButton *ShowAnswer = nullptr; // 看答案
    QList<platform::TButton *> Choices;
    platform::TEdit *NameAnswer = nullptr;
    platform::TButton *Pause = nullptr;      // 跟读: 暂停 / 继续 (Space)
    platform::TLabel *FollowState = nullptr; // 跟读: what is happening now

    platform::TLabel *Empty = nullptr;
    platform::TLabel *SummaryText = nullptr;
    QListWidget *SummaryList = nullptr;
    platform::TButton *Retry = nullptr;

    QStackedWidget *Pages = nullptr;   // the run, the summary, the empty message
    QStackedWidget *Actions = nullptr; // per way: judge, type, choose
    QScrollArea *PagesView = nullptr;  // the pages scroll where the screen has no room for them
    QAction *ScriptAction = nullptr;   // 简/繁 (Ctrl+T)

signals:
    // The reader asked for 简/繁 here: the main window switches, and calls SetTraditional.
    void ScriptAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGridLayout *BuildChoices();
    QWidget *BuildRunPage();
    QWidget *BuildSummaryPage();
    void Connect();

    void ReadPane();
    bool MayReplaceRun();
    QString Shown(const QString &text) const;
    QStringList Shown(const QStringList &texts) const;
    morvasti::RecitationResult Shown(const morvasti::RecitationResult &result, const QStringList &halves) const;
    std::string CardsInScript(const std::string &cards) const;
    void BeginRun();
    void ShowDifference();
    void VerseShown();
    void ShowScopeChoices();
    void ShowStarted(morvasti::StartOutcome outcome);
    void ShowItem();
    void ShowHint();
    void ShowChecked(morvasti::CheckOutcome outcome);
    void PlaceVerse(bool underTheAnswer);
    void ShowSummary();
    void ShowEmpty(const QString &text);
    void FitScreen();
    // 注音 for parts of a verse (halves or lines) where it is ticked, else none; and the lines
    // of the item in hand that differ from the book, to be marked.
    VerseReadings ReadingsFor(const QStringList &parts) const;
    void ShowVerseAgain();
    void SayRevealed(int before);
    void FollowRead();
    void ShowBeat();
    void FollowGoOn();
    void ShowNoVoice();
    morvasti::RecitationScope ChosenScope() const;
    morvasti::RecitationWay ChosenWay() const;

    QWidget *m_owner;
    QVBoxLayout *m_runRows = nullptr;
    QPointer<platform::TMemo> m_pane;
    morvasti::RecitationSession m_session;
    std::mt19937 m_random;
    bool m_placed = false;
    bool m_traditional = false;
    bool m_showing = false; // the window sets the answer's text itself
    bool m_paneChanged = false; // the pane's text changed during the run

    RecitationVoice *m_voice = nullptr;
};
