// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The one owner of a pane's text and of what is drawn on it. Every feature that reads a pane
// (find, 朗读, 背诵, the category jump) asks the pane's document instead of reading the text
// itself: the document reads the whole text once for each revision of it, and what is worked out
// from the text (the entries, the readings for the finds by pinyin) once for that revision, at
// its first use. The features that mark the pane (find's hits, the segment 朗读 says) each set
// their own layer of marks, and the document draws all layers together, so that no feature's
// marks hide another's; 药名's quiet lines under the drug names are drawn over all of them.
// 注音's readings of each line stay with the pane, which keeps them per line (Memo.h). A pane's
// document is made when a feature first asks for it, never before.

#include "Drugs.h"
#include "Readings.h"
#include "VerseEntries.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextEdit>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class QColor;

namespace platform {
class TMemo;
}

// One revision of a pane's whole text (lines ended by CR LF, as TMemo::Text gives it), with what
// is read from it, each made at its first use. Text and View are the simplified form of the text,
// what every feature reads (PaneScript.h), Shown the text as the pane shows it, 简 or 繁, at the
// same positions. It never changes: a holder keeps a revision for as
// long as it needs it (a run of 背诵, find's hits), whatever the pane does meanwhile.
class PaneText : public std::enable_shared_from_this<PaneText>
{
public:
    PaneText(QString text, std::uint64_t revision, QString shown = QString());

    std::uint64_t Revision() const { return m_revision; }
    const QString &Text() const { return m_text; }
    std::u16string_view View() const;
    const QString &Shown() const { return m_shown.isNull() ? m_text : m_shown; }

    const morvasti::VerseEntries &Entries() const;
    // The same entries, keeping this text alive for as long as the pointer lives.
    std::shared_ptr<const morvasti::VerseEntries> SharedEntries() const;
    // The readings that the finds by pinyin take.
    const morvasti::TextReadings &Readings() const;
    bool ReadingsMade() const { return m_readings.has_value(); }
    // The drug names the text writes (core's DrugMentionsOf: those of the carried verse's lines
    // wherever they stand, none on a changed line).
    const std::vector<morvasti::DrugMention> &DrugMentions() const;
    bool DrugMentionsMade() const { return m_drugs.has_value(); }

private:
    QString m_text;
    QString m_shown;
    std::uint64_t m_revision;
    mutable std::optional<morvasti::VerseEntries> m_entries;
    mutable std::optional<morvasti::TextReadings> m_readings;
    mutable std::optional<std::vector<morvasti::DrugMention>> m_drugs;
};

class PaneDocument : public QObject
{
    Q_OBJECT
public:
    // The layers of marks, drawn in this order, each over the ones before it: the places of
    // the drug chosen in 组成 under find's hits.
    enum class Layer { Composition, Find, Speech };

    // The pane's document, made at the first call (it belongs to the pane).
    static PaneDocument *Of(platform::TMemo *pane);

    platform::TMemo *Pane() const { return m_pane; }

    // The text as it is now; the same object until the text changes.
    std::shared_ptr<const PaneText> Current() const;
    // Changes with every edit of the text (one that keeps its length too), without reading it.
    std::uint64_t Revision() const { return m_revision; }
    bool IsCurrent(const PaneText *text) const { return text && text->Revision() == m_revision; }

    // A mark over [start, start + length) of the whole text, in the pane's text colour.
    QTextEdit::ExtraSelection Mark(int start, int length, const QColor &background) const;
    // Replaces the marks of one layer; the pane shows those of every layer.
    void SetMarks(Layer layer, QList<QTextEdit::ExtraSelection> marks);
    const QList<QTextEdit::ExtraSelection> &Marks(Layer layer) const;

    // 药名: a quiet line under each drug name of the text, in one colour, kept to the text as it
    // changes; off at the start, and nothing of it is kept anywhere else.
    void SetDrugNamesShown(bool shown);
    bool DrugNamesShown() const { return m_drugNamesShown; }
    // "芪 → 黄芪 huáng qí": what the text writes at position (a whole-text position), the full
    // name of each drug it names there and that name's readings; empty outside the drug names.
    QString DrugNoteAt(int position) const;

private:
    explicit PaneDocument(platform::TMemo *pane);
    void ShowMarks();
    void ShowDrugNames();

    platform::TMemo *m_pane;
    std::uint64_t m_revision;
    mutable std::shared_ptr<const PaneText> m_current;
    std::array<QList<QTextEdit::ExtraSelection>, 3> m_layers;
    bool m_showing = false;
    bool m_showAgain = false;
    bool m_drugNamesShown = false;
};
