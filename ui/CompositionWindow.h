// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Drugs.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class ComparisonWindow;
class PaneDocument;
class PaneText;

namespace platform {
class TButton;
class TComboBox;
class TLabel;
class TMemo;
class TPageControl;
} // namespace platform

// The window "组成": a modeless window owned by the main window that shows the formula at the
// verse pane's caret, from the drug layer (core/Drugs.h): its drugs by their full names in the
// verse's order, each with its reading, those added at decocting or taking marked 煎加, a
// derived formula's base and changes, and the formulas derived from it. It follows the caret
// and the pane's text. A drug chosen in the list (a click, or Enter) is marked in the pane at
// every place where the verse names it, in the composition layer of the pane's marks
// (PaneDocument.h), and the pane is scrolled to the first of them in the formula's entry (or
// in the text, where the entry names it through its base only); the caret stays.
//
// The formula of an entry that the caret shows is the one the caret's line names, by its name
// (十全大补 for 十全大补汤) or by all its changes to its base (夏陈 for 六君子汤); else the
// entry's own. The others of the entry are a choice away. A line that no longer equals the
// carried one names no drug that the program knows, and the window says so; so it does for a
// verse line that stands under no formula (its formula's line edited or deleted).
//
// 类方比较… opens the comparison (ComparisonWindow.h) with the formula shown as the first.
// The main window creates it at the first Ctrl+D; nothing of it exists before.
class CompositionWindow : public QDialog
{
    Q_OBJECT
public:
    CompositionWindow(QWidget *owner, platform::TPageControl *pages, platform::TMemo *versePane,
                      std::function<platform::TMemo *()> paneShown);
    ~CompositionWindow() override;

    // Ctrl+D: the window opens (or comes to the front) on the formula at the caret.
    void Open();
    // The formula shown, or kNoFormula.
    morvasti::FormulaId Shown() const { return m_shown; }
    // Shows another formula of the caret's entry (an index into FormulaChoice).
    void Choose(int index);
    // Marks the places of the row's drug in the verse pane.
    void MarkDrug(int row);
    // 类方比较…: the comparison with the formula shown as the first.
    void OpenComparison();
    ComparisonWindow *Comparison() const { return m_comparison; }

    platform::TLabel *Title = nullptr;
    platform::TComboBox *FormulaChoice = nullptr;
    platform::TLabel *Derivation = nullptr;
    platform::TLabel *DrugsCaption = nullptr;
    QListWidget *Drugs = nullptr;
    platform::TLabel *DecoctingNote = nullptr;
    platform::TLabel *Derived = nullptr;
    platform::TLabel *Note = nullptr;
    platform::TButton *CompareButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    platform::TLabel *BuildTitle();
    void BuildDrugs();
    void BuildNotes();
    void LayOut(platform::TLabel *choiceCaption);
    void Connect(platform::TPageControl *pages);
    // Reads the caret's place again and shows its formula.
    void FollowCaret();
    void ShowFormula(morvasti::FormulaId id);
    void ShowNothing(const QString &note);
    void ClearMarks();
    void ScrollToShow(int wholeTextPosition);

    QWidget *m_owner;
    platform::TMemo *m_verse;
    std::function<platform::TMemo *()> m_paneShown;
    QPointer<PaneDocument> m_document;
    ComparisonWindow *m_comparison = nullptr;
    std::vector<morvasti::FormulaId> m_choices; // the caret's entry's formulas
    morvasti::FormulaId m_shown = morvasti::kNoFormula;
    QString m_lineNote; // what the window says of the caret's line, under the formula
    int m_entryFrom = -1; // the caret's entry in the whole text: its entry line to its last verse line
    int m_entryTo = -1;
    // The caret's place last read: the revision of the text, the line, the pane shown.
    std::uint64_t m_readRevision = 0;
    int m_readLine = -1;
    bool m_readVerse = false;
    int m_drugRowHeight = 0;
    bool m_placed = false;
    bool m_choosing = false;
};
