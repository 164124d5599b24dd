// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitationMarks.h"
#include "RecitationSession.h"

#include <QWidget>

#include <functional>

class QLayout;
class RecitationScript;

namespace platform {
class TButton;
class TLabel;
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
    // 简/繁: the verse and the names as shown (the readings stay those of the simplified verse).
    const RecitationScript *script = nullptr;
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
    // Enter or Return with no modifier; with keypad, the keypad's Enter too.
    static bool IsPlainEnter(const QEvent *event, bool keypad = false);
    static void Unframed(QLayout *layout);
    // 接句's and 认方's 首字提示: the first character asked, in the note.
    void ShowHintCharacter() const;
    QStringList Halves() const;
    // A text of the verse, or a name, in the script shown.
    QString Shown(const QString &text) const;
    QStringList Shown(const QStringList &texts) const;
    // A check's marks with the verse's characters as shown.
    morvasti::RecitationResult ShownMarks(const morvasti::RecitationResult &result) const;
    QList<bool> LineEnds() const;

    const RecitationFace &m_face;
};

// Buttons and labels of the recitation window, as every panel makes them.
platform::TButton *MakeReciteButton(QWidget *parent, const QString &name, const QString &text,
                                    const QString &description);
platform::TLabel *MakeReciteLabel(QWidget *parent, const QString &name, const QString &description);

// 注音 for parts of a verse (halves or lines) shown in the face of verse: the panes' reading
// face, size and ink.
VerseReadings ReadingsInFaceOf(const QWidget *verse, const QStringList &parts);
