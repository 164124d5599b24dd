// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Controls.h"
#include "RecitationWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>

#include <cstdlib>
#include <cstdio>

// The recitation window's controls as a reader finds them, by their object names: the window
// keeps its widgets to itself, and a test reaches them as a screen reader or a script would.
// A name that is not found ends the test at once, naming it.
template <class T>
T *RecitationChild(const QObject *window, const char *name)
{
    T *child = window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!child) {
        std::fprintf(stderr, "no control named %s in the recitation window\n", name);
        std::abort();
    }
    return child;
}

struct RecitationControls
{
    explicit RecitationControls(const RecitationWindow *w)
        : Scope(RecitationChild<QComboBox>(w, "RecitationScope")),
          Category(RecitationChild<QComboBox>(w, "RecitationCategory")),
          Order(RecitationChild<QComboBox>(w, "RecitationOrder")),
          WayChoice(RecitationChild<QComboBox>(w, "RecitationWay")),
          Hint(RecitationChild<QCheckBox>(w, "RecitationHint")),
          Readings(RecitationChild<QCheckBox>(w, "RecitationReadings")),
          Speak(RecitationChild<QCheckBox>(w, "RecitationSpeak")),
          Blanks(RecitationChild<QCheckBox>(w, "RecitationBlanks")),
          Repeats(RecitationChild<QComboBox>(w, "RecitationRepeats")),
          Start(RecitationChild<platform::TButton>(w, "RecitationStart")),
          Export(RecitationChild<platform::TButton>(w, "RecitationExport")),
          CardContent(RecitationChild<QComboBox>(w, "RecitationCardContent")),
          Progress(RecitationChild<platform::TLabel>(w, "RecitationProgress")),
          Prompt(RecitationChild<platform::TLabel>(w, "RecitationPrompt")),
          Verse(RecitationChild<platform::TLabel>(w, "RecitationVerse")),
          Score(RecitationChild<platform::TLabel>(w, "RecitationScore")),
          Note(RecitationChild<platform::TLabel>(w, "RecitationNote")),
          EditedNote(RecitationChild<platform::TLabel>(w, "RecitationEditedNote")),
          Next(RecitationChild<platform::TButton>(w, "RecitationNext")),
          Remembered(RecitationChild<platform::TButton>(w, "RecitationRemembered")),
          Forgotten(RecitationChild<platform::TButton>(w, "RecitationForgotten")),
          Answer(RecitationChild<QPlainTextEdit>(w, "RecitationAnswer")),
          Check(RecitationChild<platform::TButton>(w, "RecitationCheck")),
          ShowAnswer(RecitationChild<platform::TButton>(w, "RecitationShowAnswer")),
          Choices({RecitationChild<platform::TButton>(w, "RecitationChoice1"),
                   RecitationChild<platform::TButton>(w, "RecitationChoice2"),
                   RecitationChild<platform::TButton>(w, "RecitationChoice3"),
                   RecitationChild<platform::TButton>(w, "RecitationChoice4")}),
          NameAnswer(RecitationChild<platform::TEdit>(w, "RecitationNameAnswer")),
          Pause(RecitationChild<platform::TButton>(w, "RecitationPause")),
          FollowState(RecitationChild<platform::TLabel>(w, "RecitationFollowState")),
          Empty(RecitationChild<platform::TLabel>(w, "RecitationEmpty")),
          SummaryText(RecitationChild<platform::TLabel>(w, "RecitationSummary")),
          SummaryList(RecitationChild<QListWidget>(w, "RecitationSummaryList")),
          Retry(RecitationChild<platform::TButton>(w, "RecitationRetry")),
          Pages(RecitationChild<QStackedWidget>(w, "RecitationPages")),
          Actions(RecitationChild<QStackedWidget>(w, "RecitationActions")),
          PagesView(RecitationChild<QScrollArea>(w, "RecitationPagesView"))
    {
    }

    QComboBox *Scope;
    QComboBox *Category;
    QComboBox *Order;
    QComboBox *WayChoice;
    QCheckBox *Hint;
    QCheckBox *Readings;
    QCheckBox *Speak;
    QCheckBox *Blanks; // 挖空 in 默写
    QComboBox *Repeats;
    platform::TButton *Start;
    platform::TButton *Export;
    QComboBox *CardContent; // 卡片内容 of 导出卡片…
    platform::TLabel *Progress;
    platform::TLabel *Prompt;
    platform::TLabel *Verse;
    platform::TLabel *Score;
    platform::TLabel *Note;
    platform::TLabel *EditedNote;
    platform::TButton *Next;
    platform::TButton *Remembered;
    platform::TButton *Forgotten;
    QPlainTextEdit *Answer;
    platform::TButton *Check;
    platform::TButton *ShowAnswer;
    QList<platform::TButton *> Choices;
    platform::TEdit *NameAnswer;
    platform::TButton *Pause;
    platform::TLabel *FollowState;
    platform::TLabel *Empty;
    platform::TLabel *SummaryText;
    QListWidget *SummaryList;
    platform::TButton *Retry;
    QStackedWidget *Pages;   // the run, the summary, the empty message
    QStackedWidget *Actions; // per way: judge, type, choose, follow
    QScrollArea *PagesView;
};

inline RecitationControls Widgets(const RecitationWindow *window)
{
    return RecitationControls(window);
}
