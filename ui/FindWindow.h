// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Memo.h"

#include <QDialog>
#include <QFont>
#include <QPalette>
#include <QPointer>

#include <functional>

class QCheckBox;
class QListView;
class QListWidget;
class DrugIndexWindow;
class HitListModel;
class PaneDocument;

namespace platform {
class TButton;
class TEdit;
class TLabel;
class TPageControl;
} // namespace platform

// The find window "查找": a modeless window owned by the main window that finds every
// occurrence of a query in the pane of the page shown (core's FindOccurrences), counts them,
// lists them (category, formula, the line) and goes to them: the hit is selected in the pane and
// its formula entry line becomes the pane's first visible line where the text below allows it.
// While the window is open the hits are marked in the pane, the current one stronger, so that
// they show although the pane has no focus (find's layer of the pane's marks, PaneDocument.h).
// The hits follow the query and the pane's text, as the pane's document has it;
// the hit that is current is the one that the pane's selection covers.
//
// The main window creates it at the first Ctrl+F; nothing of it exists before.
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    // paneShown answers which pane the page shown holds; pages tells when the page changes.
    FindWindow(QWidget *owner, platform::TPageControl *pages,
                std::function<platform::TMemo *()> paneShown);
    ~FindWindow() override;

    // Ctrl+F: the window opens (or comes to the front) with the query selected, prefilled with
    // the pane's selection where that is a part of one line.
    void Open();
    // Next (or previous) hit from the pane's selection, going on from the other end past the
    // last (or first) one.
    void Step(bool backwards);
    void GoTo(int row);

    platform::TMemo *Pane() const { return m_pane; }
    const HitListModel *Hits() const { return m_hits; }
    // The hit that the pane's selection covers, or -1.
    int CurrentHit() const;

    platform::TEdit *Query = nullptr;
    platform::TButton *Previous = nullptr;
    platform::TButton *Next = nullptr;
    platform::TLabel *Counter = nullptr;
    platform::TLabel *Note = nullptr;
    platform::TLabel *ListCaption = nullptr;
    QListView *List = nullptr;
    // 按药名: the query names a drug; the hits are the places where the verse names it, and the
    // formulas that hold it are listed below the hits (HitListModel::SearchByDrug).
    QCheckBox *ByDrug = nullptr;
    platform::TButton *DrugIndexButton = nullptr;
    platform::TLabel *FormulaCaption = nullptr;
    QListWidget *FormulaList = nullptr;
    // 药名索引, made at the first press of its button.
    DrugIndexWindow *DrugIndex() const { return m_drugIndex; }
    void OpenDrugIndex();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    platform::TLabel *BuildQuery();
    QFont BuildHitList();
    void BuildDrugFind(const QFont &rows);
    void LayOut(platform::TLabel *queryCaption);
    void Connect(platform::TPageControl *pages);
    void SetPane(platform::TMemo *pane);
    void Search();
    void SearchIfStale();
    // The pane's text has changed since the last search.
    bool Stale() const;
    void ShowCurrent();
    void ShowFormulas();
    QString NoteText() const;
    void UpdateMarks();
    void SetMarks();
    // The pane hides its selection while it lacks focus; while the window is open it shows it
    // in the current hit's colour.
    void ShowSelectionWithoutFocus(bool show);
    bool IsVisibleInPane(int wholeTextPosition) const;

    QWidget *m_owner;
    std::function<platform::TMemo *()> m_paneShown;
    // The pane may go before the window does, when the main window is destroyed.
    QPointer<platform::TMemo> m_pane;
    QPointer<PaneDocument> m_document; // the pane's, which goes with it
    HitListModel *m_hits;
    DrugIndexWindow *m_drugIndex = nullptr;
    int m_rowHeight = 0; // of a row of the lists
    QList<QMetaObject::Connection> m_paneConnections;
    bool m_placed = false;
    QPalette m_panePalette;
    bool m_paletteLent = false;
    bool m_marking = false;
    bool m_markAgain = false;
};
