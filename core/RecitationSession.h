// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The state of the recitation window with no window in it: the reader's choices (way, scope,
// order, 首字提示), the run, the item in hand with what was typed, revealed or checked, the
// choices of 认方, the hint, and what the summary shows. Everything a reader can do is a call
// here; the window shows what it gives and forwards keys and clicks. Standard library only.

#include "DrugDrill.h"
#include "Recitation.h"
#include "RecitationRun.h"
#include "VerseEntries.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvasti {

enum class RecitationWay : std::uint8_t {
    Reveal,   // 逐句显示: the verse hidden, revealed half by half, then 记住了 or 没记住
    Write,    // 默写: the verse typed from memory
    NextHalf, // 接句: the half that follows a half
    Name,     // 认方: the formula named from its verse
    Follow,   // 跟读: each half read aloud and shown, then a pause as long to say it after
    Composition, // 组成: a formula's name shown, its drugs typed in full names in any order
};

// A way as the window lists it. A new way is a row of RecitationWays() and its cases here.
struct RecitationWayInfo
{
    RecitationWay way;
    std::u16string_view name;  // "默写"
    std::u16string_view unit;  // what an item is: "首" or "句"
    std::u16string_view hint;  // what 首字提示 does in this way
    bool typed = false;        // an answer is typed and checked
};

// In the order the window offers them.
const std::vector<RecitationWayInfo> &RecitationWays();
const RecitationWayInfo &WayInfo(RecitationWay way);

// How many times 跟读 reads each half.
inline constexpr std::int32_t kMostFollowRepeats = 3;

// The item in hand: the entry, and what is recited from it in halves.
struct RecitationItem
{
    std::int32_t entry = -1;
    std::u16string cue;                 // 接句: the half shown; 组成: the formula's name
    std::vector<std::u16string> halves; // what is recited; 认方: the verse's halves; 组成: the drugs' full names
    FormulaId formula = kNoFormula;     // 组成: the formula asked
    std::vector<bool> lineEnds;         // per half: whether it ends a line
};

enum class CheckOutcome : std::uint8_t {
    Checked,      // compared; Right() tells the outcome
    NothingTyped, // nothing but spaces and punctuation: nothing changes
    TooLong,      // past kRecitationLimit: nothing changes
    NotNow,       // no item in hand that takes a typed answer, or checked already
};

enum class StartOutcome : std::uint8_t { Started, NoEntries, NoneInScope, NoneMissed, NoHalves };

// A row of the summary: an item that needed more than one try.
struct SummaryRow
{
    std::int32_t entry = -1;
    std::u16string what; // the name; 接句: the name and the half that was missed
    std::int32_t misses = 0;
};

class RecitationSession
{
public:
    RecitationSession();

    // The entries of the pane's whole text now, read by whoever keeps the text (the pane's
    // document; ReadOwnVerseEntries elsewhere): their views point into a text that the pointer
    // keeps alive. Null is no text. A run keeps the entries it started with.
    void SetEntries(std::shared_ptr<const VerseEntries> entries);
    const VerseEntries &TextEntries() const { return *m_text; }
    // The entries of the run in hand (or of the last run); the text's when none has run.
    const VerseEntries &RunEntries() const { return *(m_run ? m_runText : m_text); }

    // The reader's choices. Changing the way during a run applies to the next run.
    void SetWay(RecitationWay way) { m_way = way; }
    RecitationWay Way() const { return m_way; }
    void SetScope(RecitationScope scope) { m_scope = scope; }
    RecitationScope Scope() const { return m_scope; }
    void SetOrder(RecitationOrder order) { m_order = order; }
    void SetHint(bool hint) { m_hint = hint; }
    bool Hint() const { return m_hint; }
    // 跟读: how many times each half is read, 1 to kMostFollowRepeats (clamped).
    void SetRepeats(std::int32_t repeats);
    std::int32_t Repeats() const { return m_repeats; }
    // 挖空: 默写 with only the verse's drug mentions hidden and asked, the rest of the verse shown;
    // for the next run of 默写. An item whose verse names no drug (its lines edited away from the
    // book's hide nothing) is asked whole, as 默写 asks it.
    void SetBlanks(bool blanks) { m_blanks = blanks; }
    bool Blanks() const { return m_blanks; }
    void SetCategory(std::int32_t category) { m_category = category; }
    std::int32_t Category() const { return m_category; }
    // Where the pane's caret stands (a position of its whole text): 本方 is the entry there,
    // and the category follows it when it moves (a category chosen holds while it stays, and
    // through SetEntries). A run under way keeps its items.
    void SetCaret(std::int32_t position);
    std::int32_t FormulaAtCaret() const;

    // The entries of the chosen scope in the text now.
    std::vector<std::int32_t> EntriesOfScope() const;
    // What a file of the scope's cards is called: the formula's or the category's name,
    // "全部方歌", "错题"; empty when the scope holds nothing.
    std::u16string ScopeName() const;

    StartOutcome Start(std::uint32_t seed);
    // Again the items that needed more in the run just finished (接句: the halves missed).
    StartOutcome RetryMissed(std::uint32_t seed);

    bool HasRun() const { return m_run.has_value(); }
    // A run under way with something done in it: an item answered, revealed, read or typed. A
    // new run replaces it only when the reader says so.
    bool HasProgress() const;
    // How the item in hand stands against the book (the carried text); nothing when not running.
    BookDifference ItemDifference() const;
    bool Running() const { return m_run && !m_run->Finished(); }
    bool Finished() const { return m_run && m_run->Finished(); }
    RecitationWay RunWay() const { return m_runWay; }

    // The item in hand; only while running.
    const RecitationItem &Item() const { return m_item; }
    std::int32_t Ordinal() const { return m_run->Ordinal(); }
    std::int32_t Total() const { return m_run->Total(); }
    std::int32_t Remembered() const { return m_run->Remembered(); }
    bool IsReturn() const { return m_run->CurrentIsReturn(); }

    // 逐句显示: halves revealed so far. 记住了 is taken once something is revealed; 没记住 at
    // any time.
    std::int32_t Shown() const { return m_shown; }
    bool Reveal(bool all);
    bool CanJudge(bool remembered) const
    {
        return Running() && m_runWay == RecitationWay::Reveal && (m_shown > 0 || !remembered);
    }
    bool Judge(bool remembered);

    // 跟读: the half being read (and shown, with those before it) and which of its readings it
    // is (0-based). FollowNext goes on to the next reading, the next half, or the next formula
    // once every half has been read its times (a formula read through counts as remembered).
    std::int32_t FollowHalf() const { return m_step / m_runRepeats; }
    std::int32_t FollowRepetition() const { return m_step % m_runRepeats; }
    bool FollowNext();

    // 默写, 接句 and 认方 by name: what is typed, kept until the item is answered.
    void Type(std::u16string typed);
    // How what is typed is read when it is checked: by default as it is; the window reads an
    // answer in traditional characters as simplified (each line at its own length, so that the
    // marks fall on what was typed).
    void SetTypedReader(std::function<std::u16string(std::u16string_view)> reader) { m_reader = std::move(reader); }
    const std::u16string &Typed() const { return m_typed; }
    CheckOutcome Check();
    // 看答案: the verse shown marked against what is typed, counted as not remembered.
    bool GiveUp();
    bool Checked() const { return m_checked; }
    bool GaveUp() const { return m_gaveUp; }
    bool Right() const { return m_right; }
    const RecitationResult &Result() const { return m_result; }
    // 组成: each drug right, near, missing, optional or extra, once checked (or given up).
    const CompositionResult &CompositionMarks() const { return m_composition; }
    // 挖空: the item in hand asks its drug mentions (the verse with them hidden, and what the
    // verse writes for each), and the answer for them once checked (or given up).
    bool AsksBlanks() const { return Running() && m_runBlanks && !m_hidden.hidden.empty(); }
    const HiddenVerse &Hidden() const { return m_hidden; }
    const std::vector<BlankMark> &BlankMarks() const { return m_blankMarks; }
    // "28 / 28 字", with "，多 3 字" for extras; 组成: "3 / 4 味", with "，错 1 味" for near and
    // extra names; 挖空: "5 / 6 处", with "，多 1 处" for items past the last blank; empty
    // before a check.
    std::u16string ScoreText() const;
    // After a check: the item is answered, the next one comes (or the summary).
    bool Next();

    // 认方: the names to choose from (entries), and a choice taken as the typed name.
    const std::vector<std::int32_t> &Choices() const { return m_choices; }
    bool Choose(std::int32_t choice);
    // The name to show once the answer is checked; empty before.
    std::u16string NameShown() const;

    // 首字提示, where it applies now. 默写: per half whether its first character shows (until
    // the typed text reaches it). 接句 and 认方: the character given. 组成: the first character
    // of each drug in order, separated by spaces ("人 白 茯 甘").
    std::vector<bool> HintedHalves() const;
    std::u16string HintCharacter() const;

    // The summary of the run, once finished.
    std::int32_t RightAtFirstTry() const { return m_run ? m_run->RightAtFirstTry() : 0; }
    std::vector<SummaryRow> Summary() const;

    const MissedEntries &Missed() const { return m_missed; }

private:
    StartOutcome StartWith(std::vector<std::int32_t> entries, std::vector<std::int32_t> cueItems,
                           std::uint32_t seed);
    RecitationItem ItemOf(std::int32_t runItem) const;
    void FollowCaret();
    void Enter(); // the item now at the front of the run, fresh
    void Answer(bool right);
    bool ByIndex() const { return m_runWay == RecitationWay::NextHalf || m_runWay == RecitationWay::Composition; }

    std::shared_ptr<const VerseEntries> m_text;
    std::shared_ptr<const VerseEntries> m_runText;
    RecitationWay m_way = RecitationWay::Write;
    RecitationWay m_runWay = RecitationWay::Write;
    RecitationScope m_scope = RecitationScope::Formula;
    RecitationOrder m_order = RecitationOrder::Original;
    bool m_hint = false;
    bool m_blanks = false;
    bool m_runBlanks = false;
    HiddenVerse m_hidden;
    std::vector<BlankMark> m_blankMarks;
    std::int32_t m_category = 0;
    std::int32_t m_caret = -1;

    std::optional<RecitationRun> m_run;
    std::vector<HalfLineCue> m_cues;
    std::vector<std::pair<std::int32_t, FormulaId>> m_formulas; // 组成: the run's items (entry, formula)
    CompositionResult m_composition;
    std::uint32_t m_seed = 0;
    RecitationItem m_item;
    std::int32_t m_shown = 0;
    std::int32_t m_repeats = 1;
    std::int32_t m_runRepeats = 1;
    std::int32_t m_step = 0; // 跟读: readings done of the item in hand
    std::u16string m_typed;
    std::function<std::u16string(std::u16string_view)> m_reader;
    bool m_checked = false;
    bool m_right = false;
    bool m_gaveUp = false;
    RecitationResult m_result;
    std::vector<std::int32_t> m_choices;
    MissedEntries m_missed;
};

} // namespace morvasti
