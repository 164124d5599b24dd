// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// Entries as flashcards in the plain text form that flashcard programs import: UTF-8, header
// lines first, then one card a record of five tab-separated fields.
//
//   #separator:tab
//   #html:true
//   #deck column:3
//   #tags column:4
//   #guid column:5
//   front	back	deck	tags	id
//
// The front is the category, the section where it is not the main part, and the name
// ("补益之剂·增辑：独参汤"); the back the verse lines, halves joined by U+3000, lines by "<br>".
// Both are HTML: '&', '<' and '>' are escaped. The deck is "Morvasti::" and the category; the
// tags are the category and the section (a space inside one becomes '_'). The id of an entry
// whose verse is the book's (VerseEntries.h: the carried text), or that the book does not have,
// is made from category, section and name only, so a corrected export imported again updates
// its notes; an entry of the book whose verse was edited gets an id of its own, made from its
// verse too, so that importing it never replaces the book's card.
// A field that holds '"', a tab or a line end (or that begins with '#') is quoted, a '"'
// inside it doubled. No note type is named: its default name depends on the importer's
// language.

#include "Drugs.h"
#include "VerseEntries.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvasti {

inline constexpr int kCardsFields = 5;
inline constexpr int kCardsDeckColumn = 3; // 1-based, as the headers count
inline constexpr int kCardsTagsColumn = 4;
inline constexpr int kCardsGuidColumn = 5;

// What names the entry's section on its card: "" for the main part, "增辑", or the appendix's
// title with its "附：" as "附" ("附(一)便用杂方").
std::u16string CardSection(const VerseEntry &entry);

// The id of an entry's card: "morvasti-" and 16 hex digits of a hash of category, section and
// name. The same on every machine and in every run.
std::string CardId(const VerseEntries &entries, const VerseEntry &entry);

// The id of an edited verse's card: the same 16 hex digits after "morvasti-", of a hash of
// category, section, name and every half of the verse.
std::string EditedCardId(const VerseEntries &entries, const VerseEntry &entry);

// The header lines and one card an entry, in the order given (an index out of range gives
// none). Every line ends with LF.
std::string CardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope);

// Composition cards: one a formula that an entry's verse names (the entry's own first, then
// those made from it or named beside it, as DrugLayer::FormulasOfEntry gives them). The front
// is the formula's name, the back its drugs in full names in the verse's order, joined by "、"
// (a drug added at decocting followed by "（煎加）"), then "<br>" and the entry's verse as on
// the verse card. Deck and tags are the verse card's. The id is "morvasti-c" and 16 hex digits
// of a hash of category, section, entry name, formula name and the formula's place among the
// entry's formulas of that name, so never a verse card's id. As with the verse cards, an entry of
// the book whose verse was edited gives ids of their own, made from its verse too.
std::string CompositionCardId(const VerseEntries &entries, const VerseEntry &entry, std::u16string_view formula,
                              std::int32_t sameNameBefore);
std::string EditedCompositionCardId(const VerseEntries &entries, const VerseEntry &entry, std::u16string_view formula,
                                   std::int32_t sameNameBefore);

// The header lines and the composition cards of the entries given, in their order; an entry
// whose verse names no formula of the layer (an edited heading) gives none.
std::string CompositionCardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope,
                                 const DrugLayer &layer);

} // namespace morvasti
