// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Recitation.h"
#include "RecitationSession.h"
#include "VerseEntries.h"

#include <QColor>
#include <QString>
#include <QStringList>

// How the recitation window shows verses: a compared recitation marked character by character
// (as rich text for the eye and as sentences for a screen reader), and a verse hidden as cells.

// 注音 over a verse shown: the reading of each code point of each half (or line), empty where a
// character has none, drawn above it in the reading face's pixel size and ink. With no halves
// the verse is drawn without readings. A hidden cell and a struck-out extra have none.
struct VerseReadings
{
    QList<QStringList> parts;
    int pixelSize = 0;
    QString family;
    QColor ink;
    // Lines of the verse (0-based) that differ from the book: each gets the mark 〔改〕 after it.
    QList<int> editedLines;
    bool Shown() const { return !parts.isEmpty(); }
};

// The colour of a wrong or missing character.
QColor RecitationErrorColour();
// The ground under a missing character, so that it reads apart from a wrong one.
QColor RecitationMissingGround();

// The verse as it should be, laid out in its halves and lines, every character marked: right
// plain, wrong in the error colour (the right character), missing drawn in its place in the error
// colour on a tinted ground, extra struck out (extras past a line's width go on to the next line,
// so that the verse shown is never wider than its widest line). halves are the verse's halves in order, lineEnds[i] true where half
// i ends a line.
QString MarkedVerseHtml(const morvasti::RecitationResult &result, const QStringList &halves,
                        const QList<bool> &lineEnds, const VerseReadings &readings = {});

// The same for a screen reader: "全对", or "第 3 字错，应为 术；第 9 字漏了，应为 草；第 12 字后多了 甘".
QString MarkedVerseSentences(const morvasti::RecitationResult &result);

// "38 / 42 字": the right characters over the verse's; extras as errors of their own
// ("28 / 28 字，多 3 字").
QString ScoreText(const morvasti::RecitationResult &result);

// Halves as rich text: the first `shown` halves as they are, the rest as one cell a character,
// each beginning with its first character when hint is set.
QString HiddenVerseHtml(const QStringList &halves, const QList<bool> &lineEnds, int shown, bool hint,
                        const VerseReadings &readings = {});

// 默写's hint: the verse's halves as cells, those with hinted[i] set beginning with their first
// character, so that each first character stands in its place.
QString HintedVerseHtml(const QStringList &halves, const QList<bool> &lineEnds, const QList<bool> &hinted,
                        const VerseReadings &readings = {});

// Lines of a verse as rich text, each as written (the space between its halves kept); readings'
// parts are per line.
QString VerseLinesHtml(const QStringList &lines, const VerseReadings &readings = {});

// The status line's words for a verse recited that differs from the book, line by line, with
// the book's line where it has one; empty where it does not differ.
QString BookDifferenceNote(const morvasti::BookDifference &difference);

// The status line: the pane changed during the run, and how the verse recited differs from the
// book's; empty when neither holds.
QString StatusLineText(bool paneChanged, const morvasti::BookDifference &difference);

// What a run that could not start says in its place.
QString StartOutcomeText(morvasti::StartOutcome outcome);
