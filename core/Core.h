// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The reader core.
//
// Owns what the reader shows and how it finds its way around it, with the standard library
// only:
// - the two carried texts (CarriedTexts.h) and their whole-text form, the category table and
//   the lookup from a category name to a span of a pane's whole text (Content.h);
// - the product identity, the version text (Version.h, generated from the root CMakeLists), the
//   link target table and the composition of the caption and the link addresses (Identity.h;
//   the build settings in the generated SiteSettings.h);
// - the one line reader that gives the whole text as entries, each with its verse split into
//   halves, and the entry at a position (VerseEntries.h);
// - find: every occurrence of a query in a whole text with the category and formula entry that
//   each stands under (TextSearch.h);
// - recitation: the comparison of a typed recitation with a verse by least edits (Recitation.h),
//   a run's scope, order, items and progress (RecitationRun.h), and the text of the cards export
//   (Cards.h);
// - the readings (pinyin) of any text and find by pinyin (Readings.h, included where used),
//   from tables that the build makes from the reviewed readings and the character database
//   (scripts/build/make-reading-table.py) and that are set up on first use; the text that 朗读 hands
//   a speech engine (SpeechText.h);
// - the drug layer (组成, Drugs.h, included where used): the drugs that each verse line names by
//   their full names, on any edited text too, every formula's composition, its base and changes,
//   the formulas that hold a drug and the lookup of a drug by any written form, read from the
//   reviewed files on first use.
// Nothing here keeps state or knows about windows: the window unit (ui/) hands in the pane's
// current text and acts on the results, the tests and benchmarks call the same functions
// directly.
#pragma once

#include "CarriedTexts.h"
#include "Content.h"
#include "Identity.h"
#include "Readings.h"
#include "Recitation.h"
#include "TextSearch.h"
#include "VerseEntries.h"
