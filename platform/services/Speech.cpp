// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Speech.h"

#include <QTimer>

namespace platform {

SpeechEngine *MakeSystemSpeechEngine(QObject *parent); // QtSpeechEngine.cpp or SapiSpeechEngine.cpp

namespace {

SpeechEngineFactory &Factory()
{
    static SpeechEngineFactory factory;
    return factory;
}

} // namespace

SpeechEngine *MakeSpeechEngine(QObject *parent)
{
    return Factory() ? Factory()(parent) : MakeSystemSpeechEngine(parent);
}

void SetSpeechEngineFactory(SpeechEngineFactory factory)
{
    Factory() = std::move(factory);
}

SpeechReader::SpeechReader(QObject *parent) : QObject(parent)
{
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, [this] {
        ++m_current;
        SayCurrent();
    });
}

SpeechReader::~SpeechReader()
{
    // Closing the program while it reads silences it at once.
    if (m_engine && IsReading())
        m_engine->Stop();
}

void SpeechReader::Speak(const QList<SpeechSegment> &segments, const QObject *speaker)
{
    if (speaker != m_speaker) {
        emit Taken(speaker);
        Stop();
        m_speaker = speaker;
    }
    Stop();
    m_segments = segments;
    // An engine that failed, or found no voice, is made again: a voice may be there now.
    if (m_engine && m_engine->EngineState() == SpeechEngine::State::Unavailable) {
        m_engine->disconnect(this);
        m_engine->deleteLater();
        m_engine = nullptr;
    }
    if (!m_engine) {
        m_available = true;
        m_engine = MakeSpeechEngine(this);
        if (m_engine) {
            connect(m_engine, &SpeechEngine::StateChanged, this, [this] {
                if (m_engine->EngineState() == SpeechEngine::State::Unavailable)
                    GiveUp();
                else if (m_waiting && m_engine->EngineState() == SpeechEngine::State::Ready)
                    Begin();
            });
            connect(m_engine, &SpeechEngine::Said, this, &SpeechReader::OnSaid);
            connect(m_engine, &SpeechEngine::Failed, this, &SpeechReader::GiveUp);
        }
    }
    if (!m_engine || m_engine->EngineState() == SpeechEngine::State::Unavailable) {
        m_waiting = true;
        GiveUp();
        return;
    }
    m_waiting = true;
    if (m_engine->EngineState() == SpeechEngine::State::Ready)
        Begin();
}

void SpeechReader::Begin()
{
    m_waiting = false;
    m_current = 0;
    SayCurrent();
}

void SpeechReader::SayCurrent()
{
    if (m_current >= m_segments.size()) {
        End();
        return;
    }
    emit SegmentStarted(m_current);
    // The signal's receiver may have stopped the reading.
    if (m_current >= 0)
        m_engine->Say(m_segments.at(m_current).spoken);
}

void SpeechReader::OnSaid()
{
    if (m_current < 0)
        return;
    const int done = m_current;
    emit SegmentFinished(done);
    if (m_current != done)
        return;
    m_pause->start(done + 1 < m_segments.size() ? m_segments.at(done).pauseAfter : 0);
}

void SpeechReader::GiveUp()
{
    const bool wasReading = IsReading();
    m_available = false;
    m_pause->stop();
    m_current = -1;
    m_waiting = false;
    if (m_engine)
        m_engine->Stop();
    if (wasReading) {
        emit Unavailable(kNoChineseVoice);
        emit Finished();
    }
}

void SpeechReader::Stop()
{
    if (!IsReading())
        return;
    m_pause->stop();
    m_current = -1;
    m_waiting = false;
    if (m_engine)
        m_engine->Stop();
    emit Finished();
}

void SpeechReader::End()
{
    m_current = -1;
    emit Finished();
}

} // namespace platform
