// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitationMarks.h"
#include "RecitationSession.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class RecitationVoice;

namespace platform {
class TButton;
class TEdit;
class TLabel;
class TMemo;
} // namespace platform

// What the panels of the recitation window share: the session, and the run page's rows that
// every way writes to (the prompt, the verse, the score and the note), with the readings for
// the verse where 注音 is ticked.
struct RecitationFace
{
    morvasti::RecitationSession *session = nullptr;
    platform::TLabel *prompt = nullptr;
    platform::TLabel *verse = nullptr;
    platform::TLabel *score = nullptr;
    platform::TLabel *note = nullptr;
    std::function<VerseReadings(const QStringList &parts)> readings;
};

// One way's part of the run page, under (or over) the verse: it shows the session's item in
// hand in that way and owns the way's keys and buttons. The window picks the panel for the
// run's way and coordinates the rest.
class RecitePanel : public QWidget
{
    Q_OBJECT
public:
    RecitePanel(const RecitationFace &face, QWidget *parent);

    // The item in hand as the session has it: fresh, typed, revealed or checked.
    virtual void ShowItem() = 0;
    // 首字提示 as it applies to the way and to what is typed so far.
    virtual void ShowHint() {}
    // The item once checked (or given up, or chosen): the answer against the verse.
    virtual void ShowChecked() {}
    // The answer as the session has it typed.
    virtual void ShowTyped() {}
    // What is typed may change only until the item is checked.
    virtual void Lock(bool /*checked*/) {}
    // Enter, 检查 or Ctrl+Enter before the item is checked; NotNow when the way checks nothing.
    virtual morvasti::CheckOutcome Check() { return morvasti::CheckOutcome::NotNow; }
    // The answer typed, for 看答案.
    virtual void TakeTyped() {}
    // A plain key on the verse or on the window while the run is shown; true when it is the way's.
    virtual bool Key(int /*key*/) { return false; }

signals:
    // The session went on to another item (or to its end).
    void Moved();
    // The reader asks for a check, or for the next item once checked.
    void CheckAsked();

protected:
    morvasti::RecitationSession &Session() const { return *m_face.session; }
    QStringList Halves() const;
    QList<bool> LineEnds() const;

    const RecitationFace &m_face;
};

// 逐句显示: the verse hidden, revealed half by half (Space, or Enter for all), then 记住了 or 没记住.
class RevealPanel : public RecitePanel
{
    Q_OBJECT
public:
    RevealPanel(const RecitationFace &face, QWidget *parent);

    void ShowItem() override;
    void ShowHint() override;
    morvasti::CheckOutcome Check() override;
    bool Key(int key) override;
    // Shows what is revealed; all reveals the whole verse first.
    void Reveal(bool all);
    void Judge(bool remembered);

signals:
    // Halves just revealed, for 朗读 to say.
    void Revealed(const QStringList &halves);

private:
    void RevealFrom(int before);

    platform::TButton *m_remembered;
    platform::TButton *m_forgotten;
};

// 默写 and 接句: the verse (or the half that follows a half) typed and compared.
class TypePanel : public RecitePanel
{
    Q_OBJECT
public:
    TypePanel(const RecitationFace &face, QWidget *parent);

    void ShowItem() override;
    void ShowHint() override;
    void ShowChecked() override;
    void ShowTyped() override;
    void Lock(bool checked) override;
    morvasti::CheckOutcome Check() override;
    void TakeTyped() override;

signals:
    void GiveUpAsked();
    // The reader typed: 首字提示 follows what is typed.
    void Edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_answer;
    platform::TButton *m_check;
    platform::TButton *m_showAnswer;
    bool m_showing = false; // the panel sets the answer's text itself
};

// 认方: the formula named from its verse, picked from four (1 to 4) or typed.
class ChoosePanel : public RecitePanel
{
    Q_OBJECT
public:
    ChoosePanel(const RecitationFace &face, QWidget *parent);

    void ShowItem() override;
    void ShowHint() override;
    void ShowChecked() override;
    void ShowTyped() override;
    void Lock(bool checked) override;
    morvasti::CheckOutcome Check() override;
    void TakeTyped() override;
    bool Key(int key) override;
    void Choose(int choice);

signals:
    // A name picked: the window shows it checked.
    void Chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowChoices(bool checked);

    QList<platform::TButton *> m_choices;
    platform::TEdit *m_name;
};

// 跟读: each half read aloud and shown, a pause to say it after, then the next; Space pauses.
class FollowPanel : public RecitePanel
{
    Q_OBJECT
public:
    FollowPanel(const RecitationFace &face, RecitationVoice *voice, QWidget *parent);

    void ShowItem() override;
    bool Key(int key) override;
    // Reads the half in hand.
    void Read();
    void PauseOrContinue();
    // No voice: said here while 跟读 runs; false when the run is not 跟读's.
    bool ShowNoVoice(const QString &why);

private:
    void ShowBeat();
    void GoOn();
    bool Following() const;

    RecitationVoice *m_voice;
    platform::TLabel *m_state;
    platform::TButton *m_pause;
};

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

// Buttons and labels of the recitation window, as every panel makes them.
platform::TButton *MakeReciteButton(QWidget *parent, const QString &name, const QString &text,
                                    const QString &description);
platform::TLabel *MakeReciteLabel(QWidget *parent, const QString &name, const QString &description);

// 注音 for parts of a verse (halves or lines) shown in the face of verse: the panes' reading
// face, size and ink.
VerseReadings ReadingsInFaceOf(const QWidget *verse, const QStringList &parts);
