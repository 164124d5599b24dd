// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The voice of the recitation window: 朗读 of the halves that 逐句显示 reveals, and 跟读's beat:
// a half read aloud, then a pause as long as reading it took (never shorter than
// kShortestFollowPause), for the reader to say it after; Space pauses either and goes on. The
// window says what to read and moves its session on when a beat ends. Nothing of speech is made
// before the first half is read. It speaks through the program's one reader, which the panes'
// 朗读 shares: a reading there pauses a beat, as Space does.

#include "Speech.h"

#include <QObject>
#include <QStringList>

class QTimer;

class RecitationVoice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kShortestFollowPause = 800; // ms

    enum class Beat { Idle, Reading, Repeating, Paused };

    explicit RecitationVoice(QObject *parent);

    // The reader to speak through, asked for at the first half read; without one the voice
    // makes a reader of its own.
    void UseReader(platform::SpeechReaderSource source) { m_source = std::move(source); }

    // 朗读: says halves, one after another, ending whatever was being said.
    void Say(const QStringList &halves);
    // 跟读: says half, then the pause after it; BeatOver follows.
    void Follow(const QString &half);
    // A pause in a beat, or on from where it paused (a half being read is read again).
    void PauseOrContinue();
    // Ends what is said and any beat; nothing follows.
    void Stop();

    Beat State() const { return m_beat; }
    platform::SpeechReader *Reader() const { return m_reader; }

signals:
    void BeatChanged(Beat beat);
    void BeatOver();
    // No engine, no voice for Chinese, or the engine failed; the beat has ended.
    void Unavailable();

private:
    platform::SpeechReader *Made();
    void Set(Beat beat);
    void Heard();

    platform::SpeechReaderSource m_source;
    platform::SpeechReader *m_reader = nullptr;
    QTimer *m_pause = nullptr;
    Beat m_beat = Beat::Idle;
    Beat m_pausedIn = Beat::Idle;
    QString m_half;
    qint64 m_readingSince = 0; // ms of a monotonic clock
    int m_pauseLeft = 0;
};
