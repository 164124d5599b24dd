// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "DrugNames.h"

#include "Platform.h"
#include "Readings.h"

#include <QStringList>

QString DrugReading(std::u16string_view name)
{
    QStringList out;
    for (const morvasti::CharReading &r : morvasti::ReadingsOf(name))
        out << platform::ToQString(r.reading);
    return out.join(QLatin1Char(' '));
}

std::u16string_view FormulaStem(std::u16string_view name)
{
    static constexpr std::u16string_view kinds = u"汤散丸饮丹膏煎";
    std::u16string_view stem = name;
    if (stem.size() > 2 && kinds.find(stem.back()) != std::u16string_view::npos)
        stem.remove_suffix(1);
    if (stem.size() > 2 && stem.back() == u'子')
        stem.remove_suffix(1);
    return stem;
}

QString NameInitials(std::u16string_view name)
{
    QString out;
    for (const morvasti::CharReading &r : morvasti::ReadingsOf(name))
        if (const std::string plain = morvasti::ToneNumbered(r.reading); !plain.empty())
            out += QLatin1Char(plain.front());
    return out;
}

bool NameMatches(std::u16string_view name, const QString &typed)
{
    const QString query = typed.trimmed();
    if (query.isEmpty())
        return true;
    const QString full = platform::ToQString(name);
    if (full.contains(query))
        return true;
    QString letters = query.toLower();
    letters.remove(QLatin1Char(' '));
    if (!letters.isEmpty() && NameInitials(name).startsWith(letters))
        return true;
    return morvasti::SpellsName(name, platform::View(query));
}
