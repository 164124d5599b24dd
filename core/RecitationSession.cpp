// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationSession.h"

#include "Readings.h"

#include <algorithm>

namespace morvasti {

namespace {

// Counted characters of a text: code points that the comparison does not leave out.
std::int32_t CountedChars(std::u16string_view text)
{
    std::int32_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (!IsIgnoredInRecitation(c))
            ++count;
    }
    return count;
}

// The first character of a text (a pair of surrogates whole), or nothing.
std::u16string FirstCharacter(std::u16string_view text)
{
    if (text.empty())
        return {};
    const bool pair = text.size() > 1 && text[0] >= 0xD800 && text[0] < 0xDC00;
    return std::u16string(text.substr(0, pair ? 2 : 1));
}

// Typed as the initials of the name's readings (sjzt for 四君子汤), as find takes them.
bool SpelledByInitials(std::u16string_view name, std::u16string_view typed)
{
    if (typed.empty() || ClassifyPinyinQuery(typed) != PinyinQueryKind::Pinyin)
        return false;
    const Occurrences found = FindOccurrencesWithPinyin(name, typed);
    return std::any_of(found.hits.begin(), found.hits.end(), [&](const Occurrence &hit) {
        return hit.start == 0 && hit.length == static_cast<std::int32_t>(name.size());
    });
}

// The whole text an entry's views point into, up to the end of its last verse line: a verse
// line's first half starts at the line's start.
std::u16string_view TextUpToEntryEnd(const VerseEntry &entry)
{
    if (entry.verse.empty())
        return {};
    const VerseLine &first = entry.verse.front();
    const VerseLine &last = entry.verse.back();
    const char16_t *base = first.first.data() - first.lineStart;
    const char16_t *end = last.second.empty() ? last.first.data() + last.first.size()
                                              : last.second.data() + last.second.size();
    return {base, static_cast<std::size_t>(end - base)};
}

std::u16string Number(std::int32_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

const std::vector<RecitationWayInfo> &RecitationWays()
{
    static const std::vector<RecitationWayInfo> ways{
        {RecitationWay::Reveal, u"逐句显示", u"首", u"每个遮住的半句露出第一个字", false},
        {RecitationWay::Write, u"默写", u"首", u"每半句的第一个字先写在原处，写到那里就不再显示", true},
        {RecitationWay::NextHalf, u"接句", u"句", u"给出要接的下句的第一个字", true},
        {RecitationWay::Name, u"认方", u"首", u"给出方名的第一个字", true},
        {RecitationWay::Follow, u"跟读", u"首", u"跟读时每个半句都读出并显示，不用首字提示", false},
        {RecitationWay::Composition, u"组成", u"方", u"给出每味药的第一个字", true},
    };
    return ways;
}

const RecitationWayInfo &WayInfo(RecitationWay way)
{
    for (const RecitationWayInfo &info : RecitationWays())
        if (info.way == way)
            return info;
    return RecitationWays().front();
}

RecitationSession::RecitationSession() : m_text(std::make_shared<VerseEntries>()) {}

void RecitationSession::SetRepeats(std::int32_t repeats)
{
    m_repeats = std::clamp<std::int32_t>(repeats, 1, kMostFollowRepeats);
}

void RecitationSession::SetEntries(std::shared_ptr<const VerseEntries> entries)
{
    m_text = entries ? std::move(entries) : std::make_shared<VerseEntries>();
    // The category chosen holds; one the text no longer has follows the caret.
    if (m_category < 0 || m_category >= static_cast<std::int32_t>(m_text->categories.size()))
        FollowCaret();
}

void RecitationSession::SetCaret(std::int32_t position)
{
    if (position == m_caret)
        return;
    m_caret = position;
    FollowCaret();
}

void RecitationSession::FollowCaret()
{
    const std::int32_t at = FormulaAtCaret();
    if (at >= 0)
        m_category = m_text->entries[at].category;
}

bool RecitationSession::HasProgress() const
{
    if (!Running())
        return false;
    return m_run->Ordinal() > 1 || m_run->Remembered() > 0 || m_run->CurrentIsReturn() || m_checked ||
           !m_typed.empty() || m_step > 0 || (m_runWay == RecitationWay::Reveal && m_shown > 0);
}

BookDifference RecitationSession::ItemDifference() const
{
    if (!Running())
        return {};
    return DifferenceFromBook(*m_runText, m_item.entry);
}

std::int32_t RecitationSession::FormulaAtCaret() const
{
    return EntryAt(*m_text, std::max(0, m_caret));
}

std::vector<std::int32_t> RecitationSession::EntriesOfScope() const
{
    std::int32_t which = 0;
    if (m_scope == RecitationScope::Formula)
        which = FormulaAtCaret();
    else if (m_scope == RecitationScope::Category)
        which = m_category;
    return EntriesInScope(*m_text, m_scope, which, m_missed);
}

std::u16string RecitationSession::ScopeName() const
{
    const std::vector<std::int32_t> entries = EntriesOfScope();
    if (entries.empty())
        return {};
    const VerseEntry &first = m_text->entries[entries.front()];
    switch (m_scope) {
    case RecitationScope::Formula:
        return std::u16string(first.name);
    case RecitationScope::Category:
        return std::u16string(m_text->categories[first.category].name);
    case RecitationScope::All:
        return u"全部方歌";
    case RecitationScope::Missed:
        return u"错题";
    }
    return {};
}

StartOutcome RecitationSession::Start(std::uint32_t seed)
{
    if (m_text->entries.empty()) {
        m_run.reset();
        return StartOutcome::NoEntries;
    }
    std::vector<std::int32_t> entries = EntriesOfScope();
    if (entries.empty()) {
        m_run.reset();
        return m_scope == RecitationScope::Missed ? StartOutcome::NoneMissed : StartOutcome::NoneInScope;
    }
    m_runText = m_text;
    m_runWay = m_way;
    m_runRepeats = m_repeats;
    m_runBlanks = m_blanks && m_runWay == RecitationWay::Write;
    if (m_runWay == RecitationWay::NextHalf) {
        m_cues = HalfLineCues(*m_runText, entries);
        std::vector<std::int32_t> items;
        for (std::size_t i = 0; i < m_cues.size(); ++i)
            items.push_back(static_cast<std::int32_t>(i));
        if (items.empty()) {
            m_run.reset();
            return StartOutcome::NoHalves;
        }
        return StartWith({}, std::move(items), seed);
    }
    m_cues.clear();
    m_formulas.clear();
    if (m_runWay == RecitationWay::Composition) {
        // Every formula an entry's verse names, the entry's own first, found by the entry's
        // place (a heading's edited name still finds them); a heading without its numeral none.
        const DrugLayer &layer = CarriedDrugs();
        std::vector<std::int32_t> items;
        for (const std::int32_t entry : entries) {
            const VerseEntry &e = m_runText->entries[entry];
            const std::u16string code = EntryCode(*m_runText, e);
            if (code.empty())
                continue;
            for (const FormulaId formula : layer.FormulasOfEntry(code, e.name)) {
                items.push_back(static_cast<std::int32_t>(m_formulas.size()));
                m_formulas.emplace_back(entry, formula);
            }
        }
        if (items.empty()) {
            m_run.reset();
            return StartOutcome::NoneInScope;
        }
        return StartWith({}, std::move(items), seed);
    }
    return StartWith(std::move(entries), {}, seed);
}

StartOutcome RecitationSession::RetryMissed(std::uint32_t seed)
{
    if (!Finished() || m_run->NeededMore().empty())
        return StartOutcome::NoneMissed;
    std::vector<std::int32_t> items = m_run->NeededMore();
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    if (ByIndex())
        return StartWith({}, std::move(items), seed);
    return StartWith(std::move(items), {}, seed);
}

StartOutcome RecitationSession::StartWith(std::vector<std::int32_t> entries, std::vector<std::int32_t> cueItems,
                                          std::uint32_t seed)
{
    m_seed = seed;
    std::vector<std::int32_t> items = ByIndex() ? std::move(cueItems) : std::move(entries);
    m_run.emplace(Ordered(std::move(items), m_order, seed));
    Enter();
    return StartOutcome::Started;
}

RecitationItem RecitationSession::ItemOf(std::int32_t runItem) const
{
    RecitationItem item;
    if (m_runWay == RecitationWay::NextHalf) {
        const HalfLineCue &cue = m_cues[runItem];
        item.entry = cue.entry;
        item.cue = std::u16string(cue.cue);
        item.halves.emplace_back(cue.answer);
        item.lineEnds.push_back(true);
        return item;
    }
    if (m_runWay == RecitationWay::Composition) {
        const auto [entry, formulaId] = m_formulas[runItem];
        const DrugLayer &layer = CarriedDrugs();
        const Formula *formula = layer.FormulaAt(formulaId);
        item.entry = entry;
        item.formula = formulaId;
        if (formula) {
            item.cue = formula->name;
            for (const FormulaDrug &drug : formula->drugs) {
                item.halves.emplace_back(layer.DrugName(drug.drug));
                item.lineEnds.push_back(true);
            }
        }
        return item;
    }
    item.entry = runItem;
    for (const VerseLine &line : m_runText->entries[runItem].verse) {
        item.halves.emplace_back(line.first);
        item.lineEnds.push_back(line.second.empty());
        if (!line.second.empty()) {
            item.halves.emplace_back(line.second);
            item.lineEnds.push_back(true);
        }
    }
    return item;
}

void RecitationSession::Enter()
{
    m_shown = 0;
    m_step = 0;
    m_typed.clear();
    m_checked = m_right = m_gaveUp = false;
    m_result = {};
    m_composition = {};
    m_hidden = {};
    m_blankMarks.clear();
    m_choices.clear();
    if (!Running()) {
        m_item = {};
        return;
    }
    m_item = ItemOf(m_run->Current());
    if (m_runBlanks) {
        const VerseEntry &entry = m_runText->entries[m_item.entry];
        m_hidden = VerseWithDrugsHidden(CarriedDrugs(), TextUpToEntryEnd(entry), entry);
    }
    if (m_runWay == RecitationWay::Name)
        m_choices = NameChoices(*m_runText, m_item.entry, m_seed++);
    if (m_runWay == RecitationWay::Follow)
        m_shown = m_item.halves.empty() ? 0 : 1;
}

bool RecitationSession::FollowNext()
{
    if (!Running() || m_runWay != RecitationWay::Follow)
        return false;
    const auto readings = static_cast<std::int32_t>(m_item.halves.size()) * m_runRepeats;
    if (++m_step >= readings) {
        Answer(true);
        return true;
    }
    m_shown = FollowHalf() + 1;
    return true;
}

void RecitationSession::Answer(bool right)
{
    if (!right)
        m_missed.Add(m_runText->entries[m_item.entry]);
    m_run->Answer(right);
    Enter();
}

bool RecitationSession::Reveal(bool all)
{
    if (!Running() || m_runWay != RecitationWay::Reveal)
        return false;
    const auto halves = static_cast<std::int32_t>(m_item.halves.size());
    m_shown = all ? halves : std::min(halves, m_shown + 1);
    return true;
}

bool RecitationSession::Judge(bool remembered)
{
    if (!CanJudge(remembered))
        return false;
    Answer(remembered);
    return true;
}

void RecitationSession::Type(std::u16string typed)
{
    if (Running() && !m_checked)
        m_typed = std::move(typed);
}

CheckOutcome RecitationSession::Check()
{
    if (!Running() || !WayInfo(m_runWay).typed || m_checked)
        return CheckOutcome::NotNow;
    if (m_typed.size() > kRecitationLimit)
        return CheckOutcome::TooLong;
    if (CountedChars(m_typed) == 0)
        return CheckOutcome::NothingTyped;
    const std::u16string typed = m_reader ? m_reader(m_typed) : m_typed;
    if (m_runWay == RecitationWay::Name) {
        const VerseEntry &entry = m_runText->entries[m_item.entry];
        const std::u16string_view name = entry.name;
        // A name typed in pinyin (四君子汤 as si jun zi tang, sijunzitang or sjzt) is the name,
        // and so is a name that the verse itself gives the formula.
        std::vector<std::u16string> names{std::u16string(name)};
        for (std::u16string &other : NamesTheVerseGives(entry))
            names.push_back(std::move(other));
        const bool named = std::any_of(names.begin(), names.end(), [&typed](const std::u16string &n) {
            return SpellsName(n, typed) || SpelledByInitials(n, typed);
        });
        m_result = CompareRecitation(name, named ? std::u16string(name) : typed);
    } else if (m_runWay == RecitationWay::Composition) {
        const Formula *formula = CarriedDrugs().FormulaAt(m_item.formula);
        if (!formula)
            return CheckOutcome::NotNow;
        m_composition = CheckComposition(CarriedDrugs(), CarriedDrugNames(), *formula, typed);
        m_right = m_composition.AllRight();
        m_checked = true;
        return CheckOutcome::Checked;
    } else if (AsksBlanks()) {
        m_blankMarks = CheckBlanks(m_hidden, m_typed);
        m_right = std::all_of(m_blankMarks.begin(), m_blankMarks.end(), [](const BlankMark &m) { return m.right; });
        m_checked = true;
        return CheckOutcome::Checked;
    } else {
        std::u16string verse;
        for (const std::u16string &half : m_item.halves)
            verse += (verse.empty() ? u"" : u"\n") + half;
        m_result = CompareRecitation(verse, typed);
        if (m_result.tooLong)
            return CheckOutcome::TooLong;
    }
    m_right = m_result.right == m_result.verseChars && m_result.extra == 0;
    m_checked = true;
    return CheckOutcome::Checked;
}

bool RecitationSession::GiveUp()
{
    if (!Running() || !WayInfo(m_runWay).typed || m_checked)
        return false;
    const std::u16string typed = m_typed.size() > kRecitationLimit ? std::u16string()
                                 : m_reader                        ? m_reader(m_typed)
                                                                   : m_typed;
    if (m_runWay == RecitationWay::Composition) {
        if (const Formula *formula = CarriedDrugs().FormulaAt(m_item.formula))
            m_composition = CheckComposition(CarriedDrugs(), CarriedDrugNames(), *formula,
                                             typed);
        m_right = false;
        m_checked = m_gaveUp = true;
        return true;
    }
    if (AsksBlanks()) {
        m_blankMarks = CheckBlanks(m_hidden, m_typed.size() > kRecitationLimit ? std::u16string_view() : m_typed);
        m_right = false;
        m_checked = m_gaveUp = true;
        return true;
    }
    std::u16string verse;
    if (m_runWay == RecitationWay::Name)
        verse = m_runText->entries[m_item.entry].name;
    else
        for (const std::u16string &half : m_item.halves)
            verse += (verse.empty() ? u"" : u"\n") + half;
    m_result = CompareRecitation(verse, typed);
    m_right = false;
    m_checked = m_gaveUp = true;
    return true;
}

std::u16string RecitationSession::ScoreText() const
{
    if (!m_checked || m_runWay == RecitationWay::Name)
        return {};
    if (m_runWay == RecitationWay::Composition) {
        const std::int32_t wrong = static_cast<std::int32_t>(std::count_if(
            m_composition.marks.begin(), m_composition.marks.end(), [](const DrugMark &mark) {
                return mark.kind == DrugMarkKind::Near || mark.kind == DrugMarkKind::Extra;
            }));
        std::int32_t rightAsked = 0;
        for (const DrugMark &mark : m_composition.marks)
            rightAsked += mark.kind == DrugMarkKind::Right && !mark.atDecocting ? 1 : 0;
        std::u16string text = Number(rightAsked) + u" / " + Number(m_composition.asked) + u" 味";
        if (wrong > 0)
            text += u"，错 " + Number(wrong) + u" 味";
        return text;
    }
    if (AsksBlanks()) {
        std::int32_t right = 0, extra = 0;
        for (const BlankMark &mark : m_blankMarks) {
            right += mark.right ? 1 : 0;
            extra += mark.expected.empty() ? 1 : 0;
        }
        std::u16string text = Number(right) + u" / " + Number(static_cast<std::int32_t>(m_hidden.hidden.size())) + u" 处";
        if (extra > 0)
            text += u"，多 " + Number(extra) + u" 处";
        return text;
    }
    std::u16string text = Number(m_result.right) + u" / " + Number(m_result.verseChars) + u" 字";
    if (m_result.extra > 0)
        text += u"，多 " + Number(m_result.extra) + u" 字";
    return text;
}

bool RecitationSession::Next()
{
    if (!Running() || !m_checked)
        return false;
    Answer(m_right);
    return true;
}

bool RecitationSession::Choose(std::int32_t choice)
{
    if (!Running() || m_runWay != RecitationWay::Name || m_checked || choice < 0 ||
        choice >= static_cast<std::int32_t>(m_choices.size()))
        return false;
    m_typed = m_runText->entries[m_choices[choice]].name;
    return Check() == CheckOutcome::Checked;
}

std::u16string RecitationSession::NameShown() const
{
    if (!Running() || m_runWay != RecitationWay::Name || !m_checked)
        return {};
    return std::u16string(m_runText->entries[m_item.entry].name);
}

std::vector<bool> RecitationSession::HintedHalves() const
{
    std::vector<bool> out(m_item.halves.size(), false);
    if (!m_hint || !Running() || m_checked)
        return out;
    if (m_runWay == RecitationWay::Reveal) {
        std::fill(out.begin(), out.end(), true);
        return out;
    }
    if (m_runWay != RecitationWay::Write || AsksBlanks())
        return out;
    const std::int32_t typed = CountedChars(m_typed);
    std::int32_t start = 0;
    for (std::size_t i = 0; i < m_item.halves.size(); ++i) {
        out[i] = typed <= start;
        start += CountedChars(m_item.halves[i]);
    }
    return out;
}

std::u16string RecitationSession::HintCharacter() const
{
    if (!m_hint || !Running() || m_checked)
        return {};
    if (m_runWay == RecitationWay::NextHalf && !m_item.halves.empty())
        return FirstCharacter(m_item.halves.front());
    if (m_runWay == RecitationWay::Name)
        return FirstCharacter(m_runText->entries[m_item.entry].name);
    if (m_runWay == RecitationWay::Composition) {
        std::u16string out;
        for (const std::u16string &drug : m_item.halves)
            out += (out.empty() ? u"" : u" ") + FirstCharacter(drug);
        return out;
    }
    return {};
}

std::vector<SummaryRow> RecitationSession::Summary() const
{
    std::vector<SummaryRow> rows;
    if (!m_run)
        return rows;
    for (const std::int32_t runItem : m_run->NeededMore()) {
        const RecitationItem item = ItemOf(runItem);
        SummaryRow row;
        row.entry = item.entry;
        row.what = m_runWay == RecitationWay::Composition ? item.cue
                                                          : std::u16string(m_runText->entries[item.entry].name);
        if (m_runWay == RecitationWay::NextHalf)
            row.what += u"：" + item.halves.front();
        row.misses = m_run->Misses(runItem);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace morvasti
