// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "PaneReadings.h"

#include "Readings.h"
#include "Strings.h"

platform::Annotations ReadingsOfLine(const QString &line)
{
    const std::vector<morvasti::CharReading> readings = morvasti::ReadingsOf(platform::View(line));
    platform::Annotations annotations;
    annotations.reserve(static_cast<qsizetype>(readings.size()));
    for (const morvasti::CharReading &r : readings)
        annotations.append({r.start, r.length, r.wordStart, r.wordLength, platform::ToQString(r.reading)});
    return annotations;
}
