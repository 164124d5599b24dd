// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationMarks.h"

#include "MarkColours.h"

#include <algorithm>

namespace {

QColor ErrorColour();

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

// Kept as written: the ideographic space between the halves is not folded into one narrow space.
QString Preformatted(const QString &html)
{
    return QStringLiteral("<div style=\"white-space:pre\">%1</div>").arg(html);
}

// A verse put together cell by cell (a character's rich text and its reading) and line by line,
// then written as preformatted lines, or with 注音 as a table whose rows pair each line's
// readings with its characters, each reading centred over its character.
class VerseWriter
{
public:
    explicit VerseWriter(const VerseReadings &readings) : m_readings(readings) { m_lines.emplaceBack(); }

    // The reading of code point c of part p, where readings are shown.
    QString ReadingOf(int part, int c) const
    {
        if (part < 0 || part >= m_readings.parts.size() || c < 0 || c >= m_readings.parts[part].size())
            return {};
        return m_readings.parts[part][c];
    }
    void Add(const QString &html, const QString &reading = {}) { m_lines.last().append({html, reading}); }
    // A cell that goes on the next line once the line holds `width` cells: extras typed past
    // the verse wrap within the verse's width instead of widening it.
    void AddWrapped(const QString &html, int width)
    {
        if (width > 0 && m_lines.last().size() >= width)
            NewLine();
        Add(html);
    }
    // After half `half`: a line end where it ends a line, else the space between halves.
    void Separate(int half, const QList<bool> &lineEnds)
    {
        if (half < lineEnds.size() && lineEnds[half])
            NewLine();
        else
            Add(QStringLiteral("　"));
    }
    void NewLine() { m_lines.emplaceBack(); }

    QString Html() const
    {
        // A line that differs from the book says so after its last character.
        QList<QList<Cell>> marked = m_lines;
        for (const int l : m_readings.editedLines)
            if (l >= 0 && l < marked.size())
                marked[l].append({QStringLiteral("　") + Coloured(QStringLiteral("〔改〕"), ErrorColour()), QString()});
        if (!m_readings.Shown()) {
            QStringList lines;
            for (const QList<Cell> &line : marked) {
                QString text;
                for (const Cell &cell : line)
                    text += cell.html;
                lines << text;
            }
            return Preformatted(lines.join(QStringLiteral("<br>")));
        }
        // Each cell as wide as its reading or its character, whichever is wider: the readings
        // never narrowed, the characters spaced out under them, the columns shared by all the
        // lines (so the halves begin together). A padding of an eighth of the readings' em
        // each side leaves a quarter em between two readings.
        const int size = std::max(1, m_readings.pixelSize);
        QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"%1\">")
                           .arg(std::max(1, (size + 7) / 8));
        const QString readingCell =
            QStringLiteral("<td align=\"center\" style=\"font-family:'%1'; font-size:%2px; color:%3; white-space:pre\">%4</td>")
                .arg(m_readings.family.isEmpty() ? QStringLiteral("微软雅黑") : m_readings.family.toHtmlEscaped())
                .arg(size)
                .arg(m_readings.ink.isValid() ? m_readings.ink.name() : QStringLiteral("#1a1a1a"));
        for (const QList<Cell> &line : marked) {
            html += QStringLiteral("<tr>");
            for (const Cell &cell : line)
                html += readingCell.arg(cell.reading.isEmpty() ? QStringLiteral(" ") : cell.reading.toHtmlEscaped());
            html += QStringLiteral("</tr><tr>");
            for (const Cell &cell : line)
                html += QStringLiteral("<td align=\"center\" style=\"white-space:pre\">%1</td>").arg(cell.html);
            html += QStringLiteral("</tr>");
        }
        return html + QStringLiteral("</table>");
    }

private:
    struct Cell
    {
        QString html;
        QString reading;
    };
    const VerseReadings &m_readings;
    QList<QList<Cell>> m_lines;
};

QColor ErrorColour()
{
    return QColor(kRecitationErrorRgb);
}

// The widest line's cells, the space between halves included (at least a half's seven).
int WidestLine(const QStringList &halves, const QList<bool> &lineEnds)
{
    int width = 7, line = 0;
    for (int h = 0; h < halves.size(); ++h) {
        line += int(halves[h].toUcs4().size());
        if (h < lineEnds.size() && lineEnds[h]) {
            width = std::max(width, line);
            line = 0;
        } else {
            ++line;
        }
    }
    return std::max(width, line);
}

} // namespace

QColor RecitationErrorColour()
{
    return ErrorColour();
}

QColor RecitationMissingGround()
{
    return QColor(0xf6, 0xdc, 0xd8);
}

QString MarkedVerseHtml(const morvasti::RecitationResult &result, const QStringList &halves,
                        const QList<bool> &lineEnds, const VerseReadings &readings)
{
    QList<int> ends; // verse characters counted at the end of each half
    int total = 0;
    for (const QString &half : halves)
        ends << (total += CountedChars(half));
    const int width = WidestLine(halves, lineEnds);
    // The counted characters' readings, in verse order.
    VerseWriter verse(readings);
    QStringList counted;
    for (int h = 0; h < halves.size(); ++h) {
        const QList<uint> chars = halves[h].toUcs4();
        for (int c = 0; c < chars.size(); ++c)
            if (!morvasti::IsIgnoredInRecitation(chars[c]))
                counted << verse.ReadingOf(h, c);
    }
    const QColor error = RecitationErrorColour();
    int consumed = 0, half = 0;
    const auto closeHalves = [&] {
        // Every half whose characters are all placed, unless it is the last one.
        while (half < ends.size() - 1 && consumed >= ends[half]) {
            verse.Separate(half, lineEnds);
            ++half;
        }
    };
    const auto reading = [&] { return consumed < counted.size() ? counted[consumed] : QString(); };
    for (const morvasti::CharMark &mark : result.marks) {
        if (mark.kind != morvasti::MarkKind::Extra)
            closeHalves();
        switch (mark.kind) {
        case morvasti::MarkKind::Right:
            verse.Add(Char(mark.expected), reading());
            ++consumed;
            break;
        case morvasti::MarkKind::Wrong:
            verse.Add(QStringLiteral("<u>%1</u>").arg(Coloured(Char(mark.expected), error)), reading());
            ++consumed;
            break;
        case morvasti::MarkKind::Missing:
            // The character left out, drawn where it belongs, on a ground that says "missing".
            verse.Add(QStringLiteral("<span style=\"background-color:%1\">%2</span>")
                          .arg(RecitationMissingGround().name(), Coloured(Char(mark.expected), error)),
                      reading());
            ++consumed;
            break;
        case morvasti::MarkKind::Extra:
            verse.AddWrapped(QStringLiteral("<s>%1</s>").arg(Coloured(Char(mark.typed), QColor(0x80, 0x80, 0x80))),
                             width);
            break;
        }
    }
    return verse.Html();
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

QString HiddenVerseHtml(const QStringList &halves, const QList<bool> &lineEnds, int shown, bool hint,
                        const VerseReadings &readings)
{
    VerseWriter verse(readings);
    for (int i = 0; i < halves.size(); ++i) {
        if (i > 0)
            verse.Separate(i - 1, lineEnds);
        const QList<uint> chars = halves[i].toUcs4();
        for (int c = 0; c < chars.size(); ++c) {
            if (i < shown || (hint && c == 0))
                verse.Add(Char(chars[c]), verse.ReadingOf(i, c));
            else
                verse.Add(Coloured(kCell, QColor(0x9a, 0x8c, 0x78)));
        }
    }
    return verse.Html();
}

QString HintedVerseHtml(const QStringList &halves, const QList<bool> &lineEnds, const QList<bool> &hinted,
                        const VerseReadings &readings)
{
    VerseWriter verse(readings);
    for (int i = 0; i < halves.size(); ++i) {
        if (i > 0)
            verse.Separate(i - 1, lineEnds);
        const QList<uint> chars = halves[i].toUcs4();
        for (int c = 0; c < chars.size(); ++c) {
            if (c == 0 && i < hinted.size() && hinted[i])
                verse.Add(Char(chars[c]), verse.ReadingOf(i, c));
            else
                verse.Add(Coloured(kCell, QColor(0x9a, 0x8c, 0x78)));
        }
    }
    return verse.Html();
}

QString VerseLinesHtml(const QStringList &lines, const VerseReadings &readings)
{
    VerseWriter verse(readings);
    for (int l = 0; l < lines.size(); ++l) {
        if (l > 0)
            verse.NewLine();
        const QList<uint> chars = lines[l].toUcs4();
        for (int c = 0; c < chars.size(); ++c)
            verse.Add(Char(chars[c]), verse.ReadingOf(l, c));
    }
    return verse.Html();
}

QString BookDifferenceNote(const morvasti::BookDifference &difference)
{
    if (!difference.Differs())
        return QString();
    const auto q = [](std::u16string_view t) {
        return QString(reinterpret_cast<const QChar *>(t.data()), static_cast<qsizetype>(t.size()));
    };
    QStringList lines;
    for (const std::int32_t line : difference.lines) {
        if (line < std::int32_t(difference.book->verse.size())) {
            const morvasti::VerseLine &book = difference.book->verse[std::size_t(line)];
            lines << QStringLiteral("第 %1 句原书作“%2”")
                         .arg(line + 1)
                         .arg(q(book.first) + (book.second.empty() ? QString() : QStringLiteral("　") + q(book.second)));
        } else {
            lines << QStringLiteral("第 %1 句原书没有").arg(line + 1);
        }
    }
    if (difference.linesLeftOut > 0)
        lines << QStringLiteral("原书后面还有 %1 句").arg(difference.linesLeftOut);
    return QStringLiteral("背诵的方歌与原书不同：%1").arg(lines.join(QStringLiteral("；")));
}

QString StatusLineText(bool paneChanged, const morvasti::BookDifference &difference)
{
    QStringList parts;
    if (paneChanged)
        parts << QStringLiteral("原文已改动；这一轮仍用开始时的方歌");
    const QString differs = BookDifferenceNote(difference);
    if (!differs.isEmpty())
        parts << differs;
    return parts.join(QStringLiteral("。"));
}

QString StartOutcomeText(morvasti::StartOutcome outcome)
{
    switch (outcome) {
    case morvasti::StartOutcome::NoneMissed:
        return QStringLiteral("还没有错题");
    case morvasti::StartOutcome::NoHalves:
        return QStringLiteral("这些方歌只有半句，没有可接的下句");
    case morvasti::StartOutcome::NoEntries:
    case morvasti::StartOutcome::NoneInScope:
    case morvasti::StartOutcome::Started:
        break;
    }
    return QStringLiteral("没有可背诵的方歌");
}
