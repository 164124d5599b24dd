// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The conversion between the simplified and the traditional characters behind 简/繁, find in
// either script and answers in either script: OpenCC's Taiwan-standard conversion (s2tw, and
// tw2s back) with our dictionary of the medicine's forms (traditional-words.txt) first, as
// scripts/content/make-traditional.py made the carried traditional texts. On Linux it is
// libopencc, loaded at the first conversion (nothing of it is loaded before, and the program
// runs where it is missing); on Windows the tables compiled in from OpenCC's data
// (core/ScriptTable.h). A line that a conversion would lengthen or shorten stays as it is, and
// a character that the tables do not hold stays as it is.

#include <QString>

#include <memory>

namespace platform {

class ScriptConverter
{
public:
    virtual ~ScriptConverter() = default;

    // The program's converter, made at the first call.
    static const ScriptConverter &Instance();
    // A new converter of this build's kind (the tests make their own).
    static std::unique_ptr<ScriptConverter> Make();

    // False where the converter could not be had (libopencc missing): the conversions then give
    // the text back as it is.
    virtual bool IsAvailable() const = 0;
    virtual QString ToTraditional(const QString &text) const = 0;
    virtual QString ToSimplified(const QString &text) const = 0;
};

} // namespace platform
