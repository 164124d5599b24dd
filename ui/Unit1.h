// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The main window.
//
// TForm1 is the reader's main window: the definition in Unit1.ui creates its controls, the
// constructor fills the panes, the list, the hidden version field and the status bar from the
// reader core's carried texts, category table, version text and settings. The seven handlers of
// the definition (FormCreate and the clicks of the buttons, the links and the list) read the
// window's controls, call the core (LocateCategory, ComposeCaption, ComposeLinkAddress) and act
// through the platform layer. Beside them the window owns the keys and menu entries of the two
// windows it makes at their first use, the find window (Ctrl+F, F3, Shift+F3; FindWindow.h), 组成
// (Ctrl+D; CompositionWindow.h) and the recitation window (Ctrl+R, and 背诵本方…/背诵本类… in the verse pane's menu;
// RecitationWindow.h), and the reader's entries that end the context menus (find and text size).
// Project1.cpp creates the window; the tests drive it through its controls (tests/support).
#pragma once

#include "Platform.h"
#include "Skin.h"
#include "ui_Unit1.h"

class QMenu;
class QShortcut;
class CompositionWindow;
class FindWindow;
class RecitationWindow;
class ReadAloud;
namespace platform {
class SpeechReader;
}

class TForm1 : public platform::TForm, public Ui::Form1
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    void FormCreate(platform::TObject *Sender) override;
    void Button1Click(platform::TObject *Sender);
    void Button2Click(platform::TObject *Sender);
    void Label1Click(platform::TObject *Sender);
    void Label2Click(platform::TObject *Sender);
    void Label3Click(platform::TObject *Sender);
    void ListBox1Click(platform::TObject *Sender);

    // Ctrl+F opens the find window, F3 and Shift+F3 go to the next and the previous hit of its
    // query (F3 with no query opens it). The window is made at its first use.
    void OpenFind();
    void FindAgain(bool backwards);
    FindWindow *FindTool() const { return m_findWindow; }
    // Ctrl+D opens 组成 on the formula at the verse pane's caret, made at its first use.
    void OpenComposition();
    CompositionWindow *CompositionTool() const { return m_compositionWindow; }
    // Ctrl+R opens the recitation window, made at its first use.
    void OpenRecitation();
    RecitationWindow *RecitationTool() const { return m_recitationWindow; }

    // 朗读: Ctrl+L reads at the caret of the pane shown (the selection, else the formula or the
    // paragraph there) and stops a reading; Esc stops it too. Made at the first use.
    void ReadAloudFrom(platform::TMemo *pane, int position);
    void ToggleReadAloud();
    ReadAloud *Speech() const { return m_readAloud; }
    // The program's one speech reader, which the panes' 朗读 and 背诵's voice share (and with it
    // whether a voice is to be had); made at the first reading.
    platform::SpeechReader *Voice() const { return m_voice; }

    // The entries that the reader's context menus end with: those of the panes after the edit's
    // own, and the category list's (which has none of its own). Each does what its key does and
    // shows that key. control is the pane or the list whose menu it is.
    void AddReaderEntries(QMenu *menu, QWidget *control);
    // Ctrl+P and the panes' "注音": the readings above the text of a pane, on or off (off at
    // the start); the key switches the pane of the page shown.
    void ToggleReadings(platform::TMemo *pane);
    // Ctrl+J and the verse pane's "药名": a quiet line under each drug name of the verse, on or
    // off (off at the start, never kept).
    void ToggleDrugNames();
    // Ctrl+T and the panes' and 背诵's "简/繁": both panes, the category list and 背诵 in
    // traditional characters, or back (PaneScript.h); for the run only.
    void ToggleScript();
    bool ShowsTraditional() const;

signals:
    void ScriptChanged(bool traditional);

private:
    void ConnectKeys();
    void ConnectPanes();
    void OpenLinkTarget(int row);
    // The verse pane's "背诵本方…" and "背诵本类…": a run of the formula (or its category) at
    // position, where the reader asked for the menu.
    void AddRecitationEntries(QMenu *menu, int position);
    void AddReadingsEntry(QMenu *menu, platform::TMemo *pane);
    void AddDrugNamesEntry(QMenu *menu);
    void AddScriptEntry(QMenu *menu);
    // Both panes' "朗读", the last of the reader's entries; disabled with the reason as its tip
    // where no voice is to be had.
    void AddSpeechEntry(QMenu *menu, platform::TMemo *pane, int position);
    platform::TMemo *ShownPane() const;
    ReadAloud *MakeReadAloud();
    platform::SpeechReader *MakeVoice();
    FindWindow *m_findWindow = nullptr;
    CompositionWindow *m_compositionWindow = nullptr;
    RecitationWindow *m_recitationWindow = nullptr;
    ReadAloud *m_readAloud = nullptr;
    platform::SpeechReader *m_voice = nullptr;
    QShortcut *m_stopReading = nullptr;
};

extern TForm1 *Form1;
// The product identifier, set when the window is created.
extern QString ExeFileName;
