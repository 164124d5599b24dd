// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Recitation.h"
#include "RecitationRun.h"
#include "VerseEntries.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;

namespace platform {
class TButton;
class TEdit;
class TLabel;
class TMemo;
} // namespace platform

// The recitation window "背诵": a modeless window owned by the main window that tests the reader
// on the verses of the pane. The reader picks a scope (本方, 本类, 全部, 错题), an order and one of
// four ways to recite, then goes through the run: 逐句显示 (the verse hidden, revealed half by
// half, then 记住了 or 没记住), 默写 (the verse typed from memory and compared character by
// character), 接句 (the half that follows a half) and 认方 (the formula named from its verse).
// An item missed comes back later in the run; at the end a summary lists what needed more.
// A run reads the pane's text when it starts and keeps those entries. What was missed is kept
// for as long as the program runs, nowhere else; "导出卡片…" writes a scope's cards to a file the
// reader names.
//
// The main window creates it at the first Ctrl+R; nothing of it exists before.
class TRecitationWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Way { Reveal, Write, NextHalf, Name };

    TRecitationWindow(QWidget *owner, platform::TMemo *pane);
    ~TRecitationWindow() override;

    // Ctrl+R: the window opens (or comes to the front); 本方 names the formula at the caret.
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
    void RetryMissed();
    void ExportCards();
    void OpenSummaryRow(int row);

    bool Running() const { return m_run.has_value() && !m_run->Finished(); }

    QComboBox *Scope = nullptr;
    QComboBox *Category = nullptr;
    QComboBox *Order = nullptr;
    QComboBox *WayChoice = nullptr;
    QCheckBox *Hint = nullptr;
    platform::TButton *Start = nullptr;
    platform::TButton *Export = nullptr;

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
    QList<platform::TButton *> Choices;
    platform::TEdit *NameAnswer = nullptr;

    platform::TLabel *Empty = nullptr;
    platform::TLabel *SummaryText = nullptr;
    QListWidget *SummaryList = nullptr;
    platform::TButton *Retry = nullptr;

    QStackedWidget *Pages = nullptr;   // the run, the summary, the empty message
    QStackedWidget *Actions = nullptr; // per way: judge, type, choose

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        std::int32_t entry = 0;
        QString cue;             // 接句: the half shown
        QStringList halves;      // what is recited, in halves
        QList<bool> lineEnds;    // per half: whether it ends a line
    };

    // The pane's text as it was read, and its entries (views into that text).
    struct Snapshot
    {
        std::u16string text;
        morvasti::VerseEntries entries;
    };
    std::shared_ptr<const Snapshot> ReadPane() const;
    void ShowScopeChoices(const Snapshot &now);
    void StartWith(std::vector<std::int32_t> entries);
    Item ItemOf(std::int32_t runItem) const;
    void ShowItem();
    void PlaceVerse(bool underTheAnswer);
    void ShowSummary();
    void ShowEmpty(const QString &text);
    void Finish(bool right);
    std::vector<std::int32_t> EntriesOfScope(const Snapshot &now) const;
    void ShowResult(const morvasti::RecitationResult &result, const Item &item);

    QWidget *m_owner;
    QVBoxLayout *m_runRows = nullptr;
    QPointer<platform::TMemo> m_pane;
    // What the run was read from; it keeps it while the pane changes.
    std::shared_ptr<const Snapshot> m_snapshot;
    std::vector<morvasti::HalfLineCue> m_cues;
    std::optional<morvasti::RecitationRun> m_run;
    Way m_way = Way::Write;
    morvasti::MissedEntries m_missed;
    std::vector<std::int32_t> m_neededMoreEntries;
    std::vector<std::int32_t> m_choices;
    std::mt19937 m_random;
    int m_shown = 0;      // 逐句显示: halves revealed
    bool m_checked = false;
    bool m_right = false;
    bool m_placed = false;
    // Where 本方 is asked for: the pane's caret, or (-1 otherwise) the context menu's position.
    int m_askedAt = -1;
    int AskedAt() const;
};
