// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace platform {

// The UTF-16 code units of a QString, without a copy, and back.
inline std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

// The same two ways, for the windows that hand texts to the core at every turn: Q to Qt, U to the
// core's UTF-16 string (a copy).
inline QString Q(std::u16string_view text)
{
    return ToQString(text);
}

inline std::u16string U(const QString &text)
{
    return std::u16string(View(text));
}

// Lines of a UTF-8 text whose every line ends with LF.
inline QStringList LinesOfUtf8(std::string_view text)
{
    QStringList lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                            .split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// The same lines as one text, each but the last followed by LF: LinesOfUtf8 joined by LF, made
// in one conversion (a pane takes its lines so).
inline QString LinesTextOfUtf8(std::string_view text)
{
    QString lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    return lines;
}

} // namespace platform
