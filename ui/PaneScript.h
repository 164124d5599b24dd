// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The script a pane shows, 简 or 繁, for the run only. In 繁 the pane holds the text in
// traditional characters, the same characters in the same places, and the pane's document
// gives every feature the simplified form of it (SimplifiedOf): the carried lines by the carried
// files, every other line by the converter, at the same length. So the entries, the category
// jump, find, 注音, the drug marks, 朗读 and 背诵 read the text as in 简 and their positions hold
// in the text shown. What the reader types or pastes in 繁 is converted to traditional
// characters where it stands. A pane's script is made when it is first switched.

#include <QObject>
#include <QString>

namespace platform {
class TMemo;
}

class PaneScript : public QObject
{
    Q_OBJECT
public:
    enum class Script { Simplified, Traditional };

    // The pane's script, made at the first call; Find gives it only where made.
    static PaneScript *Of(platform::TMemo *pane);
    static const PaneScript *Find(const platform::TMemo *pane);
    // The script of the pane, 简 where never switched.
    static Script ScriptOf(const platform::TMemo *pane);

    Script Current() const { return m_script; }
    // Replaces the pane's text by its form in script, keeping the caret, the selection and the
    // part shown, in one step that the pane's undo does not hold.
    void Set(Script script);

    // The simplified form of a whole text of the pane as it is now (lines ended by CR LF), or
    // of one of its lines, each line at its own length.
    static QString SimplifiedOf(const platform::TMemo *pane, const QString &whole);
    static QString SimplifiedLine(const platform::TMemo *pane, const QString &line);
    // What the reader typed (a query, an answer) in simplified characters: the converter's, or
    // the text as it is where every character of it stands in the carried simplified texts.
    static QString AsSimplified(const QString &typed);
    // A part of the verse (a half line, a name) or any simplified text in traditional
    // characters: as the carried traditional text writes it where the part stands in the
    // carried simplified text, else the converter's.
    static QString AsTraditional(const QString &text);

signals:
    void ScriptChanged(PaneScript::Script script);

private:
    explicit PaneScript(platform::TMemo *pane);
    void ConvertTyped(int position, int added);
    void ConvertPending();

    platform::TMemo *m_pane;
    Script m_script = Script::Simplified;
    bool m_replacing = false;
    bool m_edited = false;
    int m_pendingFrom = -1;
    int m_pendingTo = -1;
};
