// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "PaneScript.h"

#include "CarriedTexts.h"
#include "Memo.h"
#include "Strings.h"
#include "Traditional.h"

#include <QHash>
#include <QMetaObject>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

using platform::TMemo;

namespace {

QStringList LinesOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).split(QLatin1Char('\n'));
}

// The carried lines in both scripts, and the lines the converter made in this run (so that a
// line switched to 繁 and back is what it was).
struct CarriedLines
{
    QHash<QString, QString> traditional;
    QHash<QString, QString> simplified;
    QSet<char16_t> simplifiedCharacters;
    // The carried texts whole, one line a line, for the parts of a line.
    QString simplifiedWhole;
    QString traditionalWhole;

    CarriedLines()
    {
        const std::pair<std::string_view, std::string_view> texts[] = {
            {morvasti::VerseText(), morvasti::VerseTraditionalText()},
            {morvasti::IntroductionText(), morvasti::IntroductionTraditionalText()}};
        for (const auto &[simplifiedText, traditionalText] : texts) {
            const QStringList s = LinesOf(simplifiedText);
            const QStringList t = LinesOf(traditionalText);
            if (s.size() == t.size()) {
                simplifiedWhole += s.join(QLatin1Char('\n')) + QLatin1Char('\n');
                traditionalWhole += t.join(QLatin1Char('\n')) + QLatin1Char('\n');
            }
            for (qsizetype i = 0; i < s.size() && i < t.size(); ++i) {
                traditional.insert(s[i], t[i]);
                simplified.insert(t[i], s[i]);
                for (QChar c : s[i])
                    simplifiedCharacters.insert(c.unicode());
            }
        }
    }
};

CarriedLines &Carried()
{
    static CarriedLines lines;
    return lines;
}

const platform::ScriptConverter &Converter()
{
    return platform::ScriptConverter::Instance();
}

// remember: the line is one of the pane in 简, kept for the way back.
QString TraditionalLine(const QString &line, bool remember)
{
    CarriedLines &carried = Carried();
    if (const auto found = carried.traditional.constFind(line); found != carried.traditional.cend())
        return *found;
    const QString converted = Converter().ToTraditional(line);
    if (remember && converted != line)
        carried.simplified.insert(converted, line);
    return converted;
}

} // namespace

PaneScript::PaneScript(TMemo *pane) : QObject(pane), m_pane(pane)
{
    setObjectName(QStringLiteral("PaneScript"));
    connect(pane->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (m_script == Script::Traditional && !m_replacing && added > 0)
            ConvertTyped(position, added);
    });
    // An undo or a redo adds no step: what it brings back (a conversion undone) stays as it is.
    connect(pane->document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (!m_replacing)
            m_edited = true;
    });
}

PaneScript *PaneScript::Of(TMemo *pane)
{
    if (!pane)
        return nullptr;
    if (auto *made = pane->findChild<PaneScript *>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new PaneScript(pane);
}

const PaneScript *PaneScript::Find(const TMemo *pane)
{
    return pane ? pane->findChild<const PaneScript *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

PaneScript::Script PaneScript::ScriptOf(const TMemo *pane)
{
    const PaneScript *script = Find(pane);
    return script ? script->Current() : Script::Simplified;
}

QString PaneScript::SimplifiedLine(const TMemo *pane, const QString &line)
{
    if (ScriptOf(pane) == Script::Simplified)
        return line;
    CarriedLines &carried = Carried();
    if (const auto found = carried.simplified.constFind(line); found != carried.simplified.cend())
        return *found;
    return AsSimplified(line);
}

QString PaneScript::SimplifiedOf(const TMemo *pane, const QString &whole)
{
    if (ScriptOf(pane) == Script::Simplified)
        return whole;
    const QLatin1String lineEnd("\r\n");
    QString out;
    out.reserve(whole.size());
    qsizetype from = 0;
    while (from < whole.size()) {
        qsizetype end = whole.indexOf(lineEnd, from);
        if (end < 0)
            end = whole.size();
        out += SimplifiedLine(pane, whole.mid(from, end - from));
        if (end < whole.size())
            out += lineEnd;
        from = end + lineEnd.size();
    }
    return out;
}

QString PaneScript::AsSimplified(const QString &typed)
{
    // The characters that a conversion changes never stand in the carried simplified texts:
    // what holds only those is simplified already, and the converter is not loaded for it.
    const QSet<char16_t> &known = Carried().simplifiedCharacters;
    const bool plain = std::all_of(typed.cbegin(), typed.cend(), [&known](QChar c) {
        return c.unicode() < 0x2E80 || known.contains(c.unicode());
    });
    return plain ? typed : Converter().ToSimplified(typed);
}

QString PaneScript::AsTraditional(const QString &text)
{
    if (text.isEmpty())
        return text;
    const CarriedLines &carried = Carried();
    if (!text.contains(QLatin1Char('\n'))) {
        if (const qsizetype at = carried.simplifiedWhole.indexOf(text); at >= 0)
            return carried.traditionalWhole.mid(at, text.size());
    }
    return Converter().ToTraditional(text);
}

void PaneScript::Set(Script script)
{
    if (script == m_script)
        return;
    QStringList lines;
    lines.reserve(m_pane->document()->blockCount());
    for (QTextBlock block = m_pane->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    const Script was = m_script;
    for (QString &line : lines)
        line = script == Script::Traditional ? TraditionalLine(line, true) : SimplifiedLine(m_pane, line);
    m_script = script;

    const QTextCursor shown = m_pane->textCursor();
    const int anchor = shown.anchor();
    const int position = shown.position();
    const int down = m_pane->verticalScrollBar()->value();
    const int across = m_pane->horizontalScrollBar()->value();
    m_replacing = true;
    QTextDocument *document = m_pane->document();
    const bool undo = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.insertText(lines.join(QChar::ParagraphSeparator));
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
    m_replacing = false;

    QTextCursor kept(document);
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    m_pane->setTextCursor(kept);
    m_pane->verticalScrollBar()->setValue(down);
    m_pane->horizontalScrollBar()->setValue(across);
    if (was != m_script)
        emit ScriptChanged(m_script);
}

void PaneScript::ConvertTyped(int position, int added)
{
    // After the edit is done (the pane and its undo see it whole); a paste converts at once.
    const bool queued = m_pendingFrom >= 0;
    m_pendingFrom = queued ? std::min(m_pendingFrom, position) : position;
    m_pendingTo = queued ? std::max(m_pendingTo, position + added) : position + added;
    if (!queued)
        QMetaObject::invokeMethod(this, &PaneScript::ConvertPending, Qt::QueuedConnection);
}

void PaneScript::ConvertPending()
{
    QTextDocument *document = m_pane->document();
    const int end = document->characterCount() - 1;
    const int from = std::clamp(m_pendingFrom, 0, end);
    const int to = std::clamp(m_pendingTo, from, end);
    m_pendingFrom = m_pendingTo = -1;
    const bool edited = std::exchange(m_edited, false);
    if (m_script != Script::Traditional || from >= to || !edited)
        return;

    // Each line the edit touched is converted whole, so that a word keeps its context, and only
    // the characters of the edit are replaced.
    struct Change
    {
        int at;
        QString text;
    };
    QList<Change> changes;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QString line = block.text();
        const QString converted = TraditionalLine(line, false);
        const int start = std::max(from - block.position(), 0);
        const int stop = std::min(to - block.position(), int(line.size()));
        for (int i = start; i < stop; ++i) {
            if (converted[i] == line[i])
                continue;
            int j = i;
            while (j < stop && converted[j] != line[j])
                ++j;
            changes.append({block.position() + i, converted.mid(i, j - i)});
            i = j;
        }
    }
    if (changes.isEmpty())
        return;
    const QTextCursor shown = m_pane->textCursor();
    const int anchor = shown.anchor();
    const int position = shown.position();
    m_replacing = true;
    // A step of its own: undo takes the conversion back first, then the typing.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Change &change : changes) {
        edit.setPosition(change.at);
        edit.setPosition(change.at + int(change.text.size()), QTextCursor::KeepAnchor);
        edit.insertText(change.text);
    }
    edit.endEditBlock();
    m_replacing = false;
    QTextCursor kept(document);
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    m_pane->setTextCursor(kept);
}
