// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ChoosePanel.h"
#include "FollowPanel.h"
#include "RevealPanel.h"
#include "TypePanel.h"
#include "RecitationSession.h"

#include <QWidget>

class QAction;
class QStackedWidget;
class QVBoxLayout;
class RecitationChoices;
class RecitationVoice;

// The run page of the recitation window: the progress, the prompt, the verse, the score and the
// note, and under (or over) the verse the panel of the run's way, one for each way (RevealPanel.h,
// TypePanel.h, ChoosePanel.h, FollowPanel.h). It shows the session's item in hand and hands the run's keys to the way's panel; the
// window shows the summary when the run ends.
class RecitationRun : public QWidget
{
    Q_OBJECT
public:
    RecitationRun(morvasti::RecitationSession &session, const RecitationChoices *choices,
                  RecitationVoice *voice, const QFont &font, QWidget *parent);

    // The item in hand as it stands: fresh, typed, revealed or checked. Not for a run at its end.
    void ShowItem();
    void ShowHint();
    // Checks the typed answer (in 逐句显示, reveals all), or goes on once checked.
    void CheckOrNext();
    void GiveUp();
    void Reveal(bool all);
    void Judge(bool remembered);
    void Choose(int choice);
    // 跟读: the half in hand read, a pause, or on from where it paused.
    void Read();
    void PauseOrContinue();
    // A plain key while the verse or the window has the focus; true when it is the run's.
    bool Key(int key);
    // No voice for Chinese: said where the reader looks.
    void ShowNoVoice(const QString &why);
    void SetNote(const QString &text);
    // A run with something done in it is replaced only when the reader says so (继续这一轮, the
    // default, or 重新开始).
    bool MayReplace();

    QWidget *Verse() const;
    // 简/繁: the script the panels show, and its entry on the verse's menu.
    void UseScript(const RecitationScript *script, QAction *entry);

signals:
    // The session went on to another item or to its end.
    void Moved();
    // What is shown changed its size: the window fits the screen again.
    void Shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildRows(const QFont &font);
    void BuildPanels(RecitationVoice *voice);
    void Connect();
    void ShowProgress();
    void ShowChecked(morvasti::CheckOutcome outcome);
    void PlaceVerse(bool underTheAnswer);
    void VerseShown();
    // 注音 for parts of a verse (halves or lines) where it is ticked, else none; and the lines
    // of the item in hand that differ from the book, to be marked.
    VerseReadings ReadingsFor(const QStringList &parts) const;
    RecitePanel *Panel() const;

    morvasti::RecitationSession &m_session;
    const RecitationChoices *m_choices;
    RecitationVoice *m_voice;
    RecitationFace m_face;
    platform::TLabel *m_progress = nullptr;
    platform::TButton *m_next = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QStackedWidget *m_actions = nullptr; // the panels, one per way
    RevealPanel *m_reveal = nullptr;
    TypePanel *m_type = nullptr;
    ChoosePanel *m_choose = nullptr;
    FollowPanel *m_follow = nullptr;
};
