// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// 朗读 in the main window's panes: what the reader asked for (the selection, else the formula
// at the caret in the verse, the paragraph at the caret in the introduction) composed by the
// core into segments of pinyin, said by the speech layer's reader, the segment being said
// marked in the pane as find marks its hit, the pane following it. The text and the caret
// stay as they are. Made by the main window at the first 朗读; it speaks through the program's
// one reader, which 背诵 shares: a reading by 背诵 ends this one, its mark cleared.

#include "Speech.h"

#include <QObject>

class QMenu;
class QStatusBar;
namespace platform {
class TMemo;
}

// The segments that say text (its positions from 0): each half line (U+3000 and line ends
// break) as the readings of its characters, with the pauses between.
QList<platform::SpeechSegment> SpeechSegmentsOf(const QString &text);

class ReadAloud : public QObject
{
    Q_OBJECT
public:
    // reader is the program's reader; verse is the verse pane (where 朗读 reads the formula at
    // the caret); status shows the message when no voice is to be had, until the reader's next
    // key or click in its window.
    ReadAloud(QObject *parent, platform::SpeechReader *reader, platform::TMemo *verse, QStatusBar *status);

    // Reads from pane at position (a whole-text position), ending any reading before.
    void Read(platform::TMemo *pane, int position);
    // The key: stops a reading, else reads at the caret of pane.
    void Toggle(platform::TMemo *pane);
    void Stop();
    // Reading for the panes (not for 背诵).
    bool IsReading() const { return m_reader->IsReadingFor(this); }
    bool IsAvailable() const { return m_reader->IsAvailable(); }
    platform::SpeechReader *Reader() const { return m_reader; }
    platform::TMemo *Pane() const { return m_pane; }
    // The segments of the reading under way (or the last one).
    const QList<platform::SpeechSegment> &Segments() const { return m_segments; }

signals:
    void ReadingChanged(bool reading);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Mark(int index);
    void ClearMark();
    void ShowUnavailable();

    platform::SpeechReader *m_reader;
    platform::TMemo *m_verse;
    QStatusBar *m_status;
    platform::TMemo *m_pane = nullptr;
    QList<platform::SpeechSegment> m_segments;
    QMetaObject::Connection m_paneChanged;
};
