// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The reader core.
//
// Owns what the reader shows and how it finds its way around it, with the standard library
// only: the two carried texts (CarriedTexts.h) and their whole-text form, the category table and
// the lookup from a category name to a span of a pane's whole text (Content.h); the
// product identity, the link target table and the composition of the caption and the link
// addresses (Identity.h); and the search for every occurrence of a query in a whole text with
// the category and formula entry that each stands under (TextSearch.h), reading the text's
// shape through the one line reader that also gives the whole text as entries, each with its
// verse split into halves (VerseEntries.h); the comparison of a typed recitation with a
// verse, character by character (Recitation.h); and the reading (pinyin) of every Han
// character of any text, with the find by pinyin beside the find of text (Readings.h), from
// tables that the build makes from the reviewed readings and the character database
// (scripts/make-reading-table.py) and that are set up on first use. Nothing here keeps
// state or knows about windows: the window unit (ui/Unit1) hands in the pane's current text and
// acts on the results, the tests and benchmarks call the same functions directly.
#pragma once

#include "CarriedTexts.h"
#include "Content.h"
#include "Identity.h"
#include "Readings.h"
#include "Recitation.h"
#include "TextSearch.h"
#include "VerseEntries.h"
