// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Readings.h"
#include "TextSearch.h"

#include <QAbstractListModel>
#include <QString>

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

    // Finds every occurrence of query in wholeText (a pane's whole text), as text and, where
    // the query is pinyin, as the readings of runs of Han characters; the model keeps the text,
    // which the hits point into.
    void Search(const QString &wholeText, const QString &query);
    // What the last query was taken as.
    morvasti::PinyinQueryKind QueryKind() const { return m_kind; }
    void Clear();
    // Makes the readings of the text last searched, unless they are kept already, so that the
    // first query typed in pinyin finds over kept readings.
    void KeepReadings();
    bool ReadingsKeptFor(const QString &wholeText) const { return m_readingsKept && m_readingsText == wholeText; }

    const QString &WholeText() const { return m_text; }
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
    QString m_text;
    // The readings of the text last found in by pinyin, kept while the text stays the same: a
    // query typed key by key finds again in the same text at every key.
    QString m_readingsText;
    morvasti::TextReadings m_readings;
    bool m_readingsKept = false;
    morvasti::Occurrences m_found;
    morvasti::PinyinQueryKind m_kind = morvasti::PinyinQueryKind::NotPinyin;
};
