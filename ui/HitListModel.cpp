// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "HitListModel.h"

#include "PaneScript.h"
#include "Strings.h"

#include <algorithm>

using morvasti::Occurrence;

namespace {

// How much of the line a row shows before the hit, of the hit, and in all.
constexpr int kBefore = 12;
constexpr int kHitShown = 40;
constexpr int kExcerpt = 60;
constexpr int kPlaceName = 16;

QString Clipped(std::u16string_view text, int most)
{
    if (static_cast<int>(text.size()) <= most)
        return platform::ToQString(text);
    std::size_t cut = static_cast<std::size_t>(most);
    if (QChar::isHighSurrogate(text[cut - 1]))
        --cut;
    return platform::ToQString(text.substr(0, cut)) + QStringLiteral("…");
}

} // namespace

HitListModel::HitListModel(QObject *parent) : QAbstractListModel(parent) {}

void HitListModel::Search(std::shared_ptr<const PaneText> text, const QString &query)
{
    beginResetModel();
    // The hits point into the text: the revision is kept for as long as they are.
    m_found = {};
    m_byDrug = false;
    m_drug = {};
    m_text = std::move(text);
    m_kind = morvasti::ClassifyPinyinQuery(platform::View(query));
    // The text is searched in its simplified form: a query in traditional characters is read so.
    const QString simplified = PaneScript::AsSimplified(query);
    if (!m_text)
        m_found = {};
    else if (m_kind == morvasti::PinyinQueryKind::Pinyin)
        m_found = morvasti::FindOccurrencesWithPinyin(m_text->View(), m_text->Readings(), platform::View(simplified));
    else
        m_found = morvasti::FindOccurrencesWithPinyin(m_text->View(), platform::View(simplified));
    endResetModel();
}

void HitListModel::SearchByDrug(std::shared_ptr<const PaneText> text, const QString &query)
{
    beginResetModel();
    m_found = {};
    m_drug = {};
    m_byDrug = true;
    m_text = std::move(text);
    m_kind = morvasti::PinyinQueryKind::NotPinyin;
    if (m_text) {
        m_drug = morvasti::FindDrug(morvasti::CarriedDrugs(), m_text->View(), platform::View(query));
        m_found = std::move(m_drug.found);
        m_drug.found = {};
    }
    endResetModel();
}

void HitListModel::KeepReadings()
{
    if (m_text)
        m_text->Readings();
}

const QString &HitListModel::WholeText() const
{
    static const QString none;
    return m_text ? m_text->Shown() : none;
}

void HitListModel::Clear()
{
    beginResetModel();
    m_found = {};
    m_byDrug = false;
    m_drug = {};
    m_kind = morvasti::PinyinQueryKind::NotPinyin;
    m_text.reset();
    endResetModel();
}

int HitListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

int HitListModel::LineStartOf(int row) const
{
    const Occurrence &hit = Hit(row);
    const qsizetype lf = WholeText().lastIndexOf(QLatin1Char('\n'), hit.start - 1 < 0 ? 0 : hit.start - 1);
    return hit.start == 0 || lf < 0 ? 0 : static_cast<int>(lf + 1);
}

int HitListModel::EntryLineStartOf(int row) const
{
    if (const morvasti::EntryPlace *entry = m_found.EntryOf(Hit(row)))
        return entry->lineStart;
    return LineStartOf(row);
}

int HitListModel::FirstAtOrAfter(int position) const
{
    const auto &hits = m_found.hits;
    const auto it = std::lower_bound(hits.begin(), hits.end(), position,
                                     [](const Occurrence &h, int p) { return h.start < p; });
    return static_cast<int>(it - hits.begin());
}

int HitListModel::FirstEndingAfter(int position) const
{
    // Hits do not overlap, so their ends are in order too.
    const auto &hits = m_found.hits;
    const auto it = std::lower_bound(hits.begin(), hits.end(), position, [](const Occurrence &h, int p) {
        return h.start + h.length <= p;
    });
    return static_cast<int>(it - hits.begin());
}

int HitListModel::HitExactly(int start, int length) const
{
    const int row = FirstAtOrAfter(start);
    return row < Count() && Hit(row).start == start && Hit(row).length == length ? row : -1;
}

HitListModel::Row HitListModel::RowAt(int row) const
{
    const Occurrence &hit = Hit(row);
    Row out;
    if (const morvasti::CategoryPlace *category = m_found.CategoryOf(hit); category && category->line != hit.line) {
        if (!category->numeral.empty())
            out.text += Clipped(category->numeral, 4) + QStringLiteral("、");
        out.text += Clipped(category->name, kPlaceName) + QStringLiteral("　");
    }
    if (const morvasti::EntryPlace *entry = m_found.EntryOf(hit); entry && entry->line != hit.line)
        out.text += platform::ToQString(entry->number) + QStringLiteral("．") +
                    Clipped(entry->name, kPlaceName) + QStringLiteral("　");

    // The hit's line around the hit: line ends inside a hit show as one arrow.
    const std::u16string_view whole = WholeView();
    int from = hit.start;
    while (from > 0 && hit.start - from < kBefore && whole[static_cast<std::size_t>(from - 1)] != u'\n')
        --from;
    if (from > 0 && from < hit.start && QChar::isLowSurrogate(whole[static_cast<std::size_t>(from)]))
        ++from;
    if (from > 0 && whole[static_cast<std::size_t>(from - 1)] != u'\n')
        out.text += QStringLiteral("…");
    const auto append = [&](int at, int end) {
        for (int i = at; i < end; ++i) {
            const char16_t c = whole[static_cast<std::size_t>(i)];
            if (c == u'\r')
                continue;
            out.text += c == u'\n' ? QChar(0x21B5) : QChar(c);
        }
    };
    append(from, hit.start);
    out.markStart = static_cast<int>(out.text.size());
    const int hitEnd = hit.start + hit.length;
    const int hitShownEnd = std::min(hitEnd, hit.start + kHitShown);
    append(hit.start, hitShownEnd);
    if (hitShownEnd < hitEnd)
        out.text += QStringLiteral("…");
    out.markLength = static_cast<int>(out.text.size()) - out.markStart;
    if (hitShownEnd == hitEnd) {
        int end = hitEnd;
        const int most = hitEnd + std::max(0, kExcerpt - (hitEnd - from));
        while (end < static_cast<int>(whole.size()) && end < most && whole[static_cast<std::size_t>(end)] != u'\r' &&
               whole[static_cast<std::size_t>(end)] != u'\n')
            ++end;
        if (end > hitEnd && end < static_cast<int>(whole.size()) && QChar::isHighSurrogate(whole[static_cast<std::size_t>(end - 1)]))
            --end;
        append(hitEnd, end);
        if (end < static_cast<int>(whole.size()) && whole[static_cast<std::size_t>(end)] != u'\r' &&
            whole[static_cast<std::size_t>(end)] != u'\n')
            out.text += QStringLiteral("…");
    }
    return out;
}

QVariant HitListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return RowAt(index.row()).text;
    case MarkStartRole:
        return RowAt(index.row()).markStart;
    case MarkLengthRole:
        return RowAt(index.row()).markLength;
    default:
        return {};
    }
}
