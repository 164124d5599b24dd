// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationMarks.h"

#include "MarkColours.h"

namespace {

const QString kCell = QStringLiteral("□");

QString Char(char32_t c)
{
    return QString::fromUcs4(&c, 1).toHtmlEscaped();
}

QString Coloured(const QString &text, const QColor &colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), text);
}

// Counted characters (those the comparison does not leave out) of a text.
int CountedChars(const QString &text)
{
    int count = 0;
    for (const char32_t c : text.toUcs4())
        if (!morvasti::IsIgnoredInRecitation(c))
            ++count;
    return count;
}

QString Separator(int half, const QList<bool> &lineEnds)
{
    return half < lineEnds.size() && lineEnds[half] ? QStringLiteral("<br>") : QStringLiteral("　");
}

} // namespace

// Kept as written: the ideographic space between the halves is not folded into one narrow space.
QString Preformatted(const QString &html)
{
    return QStringLiteral("<div style=\"white-space:pre\">%1</div>").arg(html);
}

QColor RecitationErrorColour()
{
    return QColor(kRecitationErrorRgb);
}

QColor RecitationMissingGround()
{
    return QColor(0xf6, 0xdc, 0xd8);
}

QString MarkedVerseHtml(const morvasti::RecitationResult &result, const QStringList &halves,
                        const QList<bool> &lineEnds)
{
    QList<int> ends; // verse characters counted at the end of each half
    int total = 0;
    for (const QString &half : halves)
        ends << (total += CountedChars(half));
    const QColor error = RecitationErrorColour();
    QString html;
    int consumed = 0, half = 0;
    const auto closeHalves = [&] {
        // Every half whose characters are all placed, unless it is the last one.
        while (half < ends.size() - 1 && consumed >= ends[half]) {
            html += Separator(half, lineEnds);
            ++half;
        }
    };
    for (const morvasti::CharMark &mark : result.marks) {
        if (mark.kind != morvasti::MarkKind::Extra)
            closeHalves();
        switch (mark.kind) {
        case morvasti::MarkKind::Right:
            html += Char(mark.expected);
            ++consumed;
            break;
        case morvasti::MarkKind::Wrong:
            html += QStringLiteral("<u>%1</u>").arg(Coloured(Char(mark.expected), error));
            ++consumed;
            break;
        case morvasti::MarkKind::Missing:
            // The character left out, drawn where it belongs, on a ground that says "missing".
            html += QStringLiteral("<span style=\"background-color:%1\">%2</span>")
                        .arg(RecitationMissingGround().name(), Coloured(Char(mark.expected), error));
            ++consumed;
            break;
        case morvasti::MarkKind::Extra:
            html += QStringLiteral("<s>%1</s>").arg(Coloured(Char(mark.typed), QColor(0x80, 0x80, 0x80)));
            break;
        }
    }
    return Preformatted(html);
}

QString MarkedVerseSentences(const morvasti::RecitationResult &result)
{
    QStringList parts;
    int at = 0; // verse characters passed
    for (const morvasti::CharMark &mark : result.marks) {
        switch (mark.kind) {
        case morvasti::MarkKind::Right:
            ++at;
            break;
        case morvasti::MarkKind::Wrong:
            ++at;
            parts << QStringLiteral("第 %1 字错，应为 %2").arg(at).arg(QString::fromUcs4(&mark.expected, 1));
            break;
        case morvasti::MarkKind::Missing:
            ++at;
            parts << QStringLiteral("第 %1 字漏了，应为 %2").arg(at).arg(QString::fromUcs4(&mark.expected, 1));
            break;
        case morvasti::MarkKind::Extra:
            parts << (at == 0 ? QStringLiteral("开头多了 %1").arg(QString::fromUcs4(&mark.typed, 1))
                              : QStringLiteral("第 %1 字后多了 %2").arg(at).arg(QString::fromUcs4(&mark.typed, 1)));
            break;
        }
    }
    return parts.isEmpty() ? QStringLiteral("全对") : parts.join(QStringLiteral("；"));
}

QString ScoreText(const morvasti::RecitationResult &result)
{
    QString text = QStringLiteral("%1 / %2 字").arg(result.right).arg(result.verseChars);
    if (result.extra > 0)
        text += QStringLiteral("，多 %1 字").arg(result.extra);
    return text;
}

QString HiddenVerseHtml(const QStringList &halves, const QList<bool> &lineEnds, int shown, bool hint)
{
    QString html;
    for (int i = 0; i < halves.size(); ++i) {
        if (i > 0)
            html += Separator(i - 1, lineEnds);
        if (i < shown) {
            html += halves[i].toHtmlEscaped();
            continue;
        }
        const QList<uint> chars = halves[i].toUcs4();
        for (int c = 0; c < chars.size(); ++c)
            html += hint && c == 0 ? Char(chars[c]) : Coloured(kCell, QColor(0x9a, 0x8c, 0x78));
    }
    return Preformatted(html);
}

QString HintedVerseHtml(const QStringList &halves, const QList<bool> &lineEnds, const QList<bool> &hinted)
{
    QString html;
    for (int i = 0; i < halves.size(); ++i) {
        if (i > 0)
            html += Separator(i - 1, lineEnds);
        const QList<uint> chars = halves[i].toUcs4();
        for (int c = 0; c < chars.size(); ++c)
            html += c == 0 && i < hinted.size() && hinted[i] ? Char(chars[c]) : Coloured(kCell, QColor(0x9a, 0x8c, 0x78));
    }
    return Preformatted(html);
}

QString VerseLinesHtml(const QStringList &lines)
{
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    return Preformatted(escaped.join(QStringLiteral("<br>")));
}
