// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationVoice.h"

#include "ReadAloud.h"
#include "Speech.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

using platform::SpeechReader;

namespace {

qint64 Now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

RecitationVoice::RecitationVoice(QObject *parent) : QObject(parent), m_pause(new QTimer(this))
{
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, [this] {
        Set(Beat::Idle);
        emit BeatOver();
    });
}

SpeechReader *RecitationVoice::Made()
{
    if (m_reader)
        return m_reader;
    m_reader = m_source ? m_source() : new SpeechReader(this);
    // The reader speaks for the panes too: only what it says for 背诵 is this voice's.
    connect(m_reader, &SpeechReader::Unavailable, this, [this] {
        if (m_reader->Speaker() != this)
            return;
        // Before the reader's Finished: that is not the half heard.
        m_pause->stop();
        Set(Beat::Idle);
        emit Unavailable();
    });
    connect(m_reader, &SpeechReader::Finished, this, [this] {
        if (m_reader->Speaker() == this && m_beat == Beat::Reading)
            Heard();
    });
    // The panes' 朗读 takes the reader: a beat pauses, to go on at Space.
    connect(m_reader, &SpeechReader::Taken, this, [this](const QObject *by) {
        if (m_reader->Speaker() == this && by != this && (m_beat == Beat::Reading || m_beat == Beat::Repeating))
            PauseOrContinue();
    });
    return m_reader;
}

void RecitationVoice::Set(Beat beat)
{
    if (m_beat == beat)
        return;
    m_beat = beat;
    emit BeatChanged(beat);
}

void RecitationVoice::Say(const QStringList &halves)
{
    Stop();
    Made()->Speak(SpeechSegmentsOf(halves.join(QStringLiteral("　"))), this);
}

void RecitationVoice::Follow(const QString &half)
{
    m_pause->stop();
    m_half = half;
    Set(Beat::Reading);
    m_readingSince = Now();
    Made()->Speak(SpeechSegmentsOf(half), this);
}

// The half has been said: the pause to say it after, as long as it took.
void RecitationVoice::Heard()
{
    Set(Beat::Repeating);
    m_pause->start(std::max<int>(kShortestFollowPause, int(Now() - m_readingSince)));
}

void RecitationVoice::PauseOrContinue()
{
    switch (m_beat) {
    case Beat::Reading:
        m_pausedIn = Beat::Reading;
        Set(Beat::Paused); // before Stop: the reader's Finished is not the half heard
        m_reader->Stop();
        return;
    case Beat::Repeating:
        m_pausedIn = Beat::Repeating;
        m_pauseLeft = std::max(0, m_pause->remainingTime());
        m_pause->stop();
        Set(Beat::Paused);
        return;
    case Beat::Paused:
        if (m_pausedIn == Beat::Reading) {
            Follow(m_half);
        } else {
            Set(Beat::Repeating);
            m_pause->start(m_pauseLeft);
        }
        return;
    case Beat::Idle:
        return;
    }
}

void RecitationVoice::Stop()
{
    m_pause->stop();
    Set(Beat::Idle);
    if (m_reader && m_reader->IsReadingFor(this))
        m_reader->Stop();
}
