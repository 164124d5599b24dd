// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// Speech for 朗读: an engine that says one piece of pinyin at a time (the system's, or a fake
// one in the tests), and a reader that says a list of segments through it, one after another
// with the pause after each, reporting the segment being said. Everything is asynchronous;
// nothing of an engine is made before the first Speak. The program has one reader, shared by
// every feature that speaks (the panes' 朗读, 背诵's voice): each tells it who speaks, and the
// one whose reading another's replaces is told so before that reading ends.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace platform {

// The message shown wherever 朗读 cannot be had: no engine, no voice for Chinese, or the
// engine failing.
inline const QString kNoChineseVoice = QStringLiteral("没有可用的中文语音");

struct SpeechSegment
{
    int start = 0;       // whole-text position of the part of the pane that it reads
    int length = 0;
    QString spoken;      // tone-numbered pinyin, e.g. "bai2 zhu2"
    int pauseAfter = 0;  // milliseconds
};

class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    enum class State { Starting, Ready, Unavailable };
    using QObject::QObject;

    virtual State EngineState() const = 0;
    // Says one piece; Said follows when it has been said, Failed if the engine cannot.
    virtual void Say(const QString &pinyin) = 0;
    // Ends what is being said at once; no Said follows.
    virtual void Stop() = 0;

signals:
    void StateChanged();
    void Said();
    void Failed();
};

using SpeechEngineFactory = std::function<SpeechEngine *(QObject *parent)>;
class SpeechReader;
// Where a feature gets the program's reader, at its first use.
using SpeechReaderSource = std::function<SpeechReader *()>;

// The engine of the system: speech-dispatcher with a pinyin voice on Linux, the speech service
// on Windows. A factory set here (by the tests) takes its place; an empty one restores it.
SpeechEngine *MakeSpeechEngine(QObject *parent);
void SetSpeechEngineFactory(SpeechEngineFactory factory);

class SpeechReader : public QObject
{
    Q_OBJECT
public:
    explicit SpeechReader(QObject *parent = nullptr);
    ~SpeechReader() override;

    // Says segments from the first for speaker, ending what was being said before (for a
    // speaker other than the last, Taken comes first, then the end of the last one's reading).
    // Where no engine or no voice is to be had, Unavailable follows (and then Finished) and
    // nothing is said; an engine that failed or had no voice is made again at the next call.
    void Speak(const QList<SpeechSegment> &segments, const QObject *speaker = nullptr);
    void Stop();
    // Who asked for the reading under way, or the last one; the signals below are of its
    // reading.
    const QObject *Speaker() const { return m_speaker; }
    bool IsReadingFor(const QObject *speaker) const { return IsReading() && m_speaker == speaker; }
    bool IsReading() const { return m_current >= 0 || m_waiting; }
    // False once the engine said it has no voice or failed.
    bool IsAvailable() const { return m_available; }
    int CurrentSegment() const { return m_current; }
    SpeechEngine *Engine() const { return m_engine; }

signals:
    void SegmentStarted(int index);
    void SegmentFinished(int index);
    // The last segment said, or stopped, or given up.
    void Finished();
    void Unavailable(const QString &reason);
    // Another speaker, by, takes the reader from Speaker(), whose reading (if one is under way)
    // ends next, with Finished.
    void Taken(const QObject *by);

private:
    void Begin();
    void SayCurrent();
    void OnSaid();
    void GiveUp();
    void End();

    SpeechEngine *m_engine = nullptr;
    QTimer *m_pause = nullptr;
    QList<SpeechSegment> m_segments;
    int m_current = -1;
    bool m_waiting = false; // for the engine to start
    bool m_available = true;
    const QObject *m_speaker = nullptr;
};

} // namespace platform
