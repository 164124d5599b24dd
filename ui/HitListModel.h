// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "DrugFind.h"
#include "PaneDocument.h"
#include "Readings.h"
#include "Strings.h"
#include "TextSearch.h"

#include <QAbstractListModel>
#include <QString>

#include <memory>

// Every hit of a query in a pane's whole text, as the rows of a list: category, formula entry
// and the hit's line around it. A row's text is made only when a view asks for it, so that a
// query with hundreds of thousands of hits costs one search, not a row each.
class HitListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Where the query stands in a row's text, in its characters.
    enum Role { MarkStartRole = Qt::UserRole + 1, MarkLengthRole };

    struct Row
    {
        QString text;
        int markStart = 0;
        int markLength = 0;
    };

    explicit HitListModel(QObject *parent = nullptr);

    // Finds every occurrence of query in a revision of a pane's text, as text and, where the
    // query is pinyin, as the readings of runs of Han characters (the revision's); the model
    // keeps the revision, which the hits point into.
    void Search(std::shared_ptr<const PaneText> text, const QString &query);
    // Finds the places where the verse names the drug that query names (按药名, DrugFind.h) in
    // a revision of a pane's text, and the formulas that hold it.
    void SearchByDrug(std::shared_ptr<const PaneText> text, const QString &query);
    // The last search was by drug: what it named, its formulas and the carried verse's count.
    bool ByDrug() const { return m_byDrug; }
    const morvasti::DrugFind &DrugFound() const { return m_drug; }
    // What the last query was taken as.
    morvasti::PinyinQueryKind QueryKind() const { return m_kind; }
    void Clear();
    // Makes the readings of the text last searched, unless they are made already, so that the
    // first query typed in pinyin finds over readings at hand.
    void KeepReadings();
    bool ReadingsKeptFor(const QString &wholeText) const
    {
        return m_text && m_text->ReadingsMade() && m_text->Text() == wholeText;
    }

    // The revision last searched (null before the first search and after Clear).
    const PaneText *Text() const { return m_text.get(); }
    const QString &WholeText() const;
    const morvasti::Occurrences &Occurrences() const { return m_found; }
    int Count() const { return static_cast<int>(m_found.hits.size()); }
    const morvasti::Occurrence &Hit(int row) const { return m_found.hits[static_cast<std::size_t>(row)]; }
    // The position where the hit's line begins, and the line of its formula entry (the hit's own
    // line where it stands under none).
    int LineStartOf(int row) const;
    int EntryLineStartOf(int row) const;
    // The first hit that starts at or after position (Count() when none), and the hit that
    // covers exactly [start, start + length) (-1 when none).
    int FirstAtOrAfter(int position) const;
    int HitExactly(int start, int length) const;
    // The first hit that ends after position.
    int FirstEndingAfter(int position) const;

    Row RowAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The text as the pane shows it (简 or 繁), at the positions of the hits.
    std::u16string_view WholeView() const { return m_text ? platform::View(m_text->Shown()) : std::u16string_view(); }

    std::shared_ptr<const PaneText> m_text;
    morvasti::Occurrences m_found;
    morvasti::PinyinQueryKind m_kind = morvasti::PinyinQueryKind::NotPinyin;
    bool m_byDrug = false;
    morvasti::DrugFind m_drug; // its found is moved to m_found
};
