// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The Linux engine: speech-dispatcher through its client library, loaded at the first 朗读 (so
// that nothing of it is loaded before, and the program runs where it is missing), with espeak-ng's
// voice that reads tone-numbered pinyin set by its name. No voice list is asked for: the list of
// espeak-ng's voices (thousands, each language with each variant) takes the dispatcher seconds
// to send, and Qt TextToSpeech's speech-dispatcher engine (Qt 6.4) a minute or more to take in
// when it starts, before it can say anything.
#include "Speech.h"

#include <QLibrary>
#include <QMetaObject>

#include <algorithm>
#include <mutex>
#include <vector>

#include <libspeechd.h>

namespace platform {

namespace {

// espeak-ng's name for its Mandarin voice that reads tone-numbered pinyin.
constexpr char kPinyinVoice[] = "Chinese (Mandarin, latin as Pinyin)";

struct SpeechdCalls
{
    decltype(&spd_open2) open = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_output_module) setModule = nullptr;
    decltype(&spd_set_synthesis_voice) setVoice = nullptr;
    decltype(&spd_set_notification_on) notify = nullptr;

    bool Load(QLibrary &library)
    {
        library.setFileNameAndVersion(QStringLiteral("speechd"), 2);
        if (!library.load())
            return false;
        const auto take = [&library](auto &call, const char *name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        return take(open, "spd_open2") && take(close, "spd_close") && take(say, "spd_say") &&
               take(cancel, "spd_cancel") && take(setModule, "spd_set_output_module") &&
               take(setVoice, "spd_set_synthesis_voice") && take(notify, "spd_set_notification_on");
    }
};

class SpeechdEngine;
// The library's callbacks carry no pointer of ours: every engine with a connection (the main
// window's reader and the recitation window's each have one) is told of an end, and the one
// that said the piece takes it (a message's id is the dispatcher's, one for all its clients).
std::mutex g_enginesLock;
std::vector<SpeechdEngine *> g_engines;

class SpeechdEngine final : public SpeechEngine
{
public:
    explicit SpeechdEngine(QObject *parent) : SpeechEngine(parent)
    {
        if (!m_calls.Load(m_library))
            return;
        char *error = nullptr;
        m_connection = m_calls.open("morvasti", "read-aloud", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        free(error);
        if (!m_connection)
            return;
        m_connection->callback_end = &SpeechdEngine::OnEvent;
        m_connection->callback_cancel = &SpeechdEngine::OnEvent;
        if (m_calls.notify(m_connection, SPD_END) != 0 || m_calls.notify(m_connection, SPD_CANCEL) != 0 ||
            m_calls.setModule(m_connection, "espeak-ng") != 0 ||
            m_calls.setVoice(m_connection, kPinyinVoice) != 0)
            return;
        const std::lock_guard lock(g_enginesLock);
        g_engines.push_back(this);
        m_state = State::Ready;
    }

    ~SpeechdEngine() override
    {
        if (m_connection) {
            // Closing the program while it reads ends the sound at once; closing the
            // connection ends the library's thread, so no callback comes after.
            m_calls.cancel(m_connection);
            m_calls.close(m_connection);
        }
        // After the close: no end is told to this engine once it is gone (and QObject's
        // destructor drops what was told before).
        const std::lock_guard lock(g_enginesLock);
        g_engines.erase(std::remove(g_engines.begin(), g_engines.end(), this), g_engines.end());
    }

    State EngineState() const override { return m_state; }

    void Say(const QString &pinyin) override
    {
        if (m_state != State::Ready)
            return;
        const int id = m_calls.say(m_connection, SPD_TEXT, pinyin.toUtf8().constData());
        if (id < 0) {
            m_state = State::Unavailable;
            emit Failed();
            return;
        }
        m_saying = id;
    }

    void Stop() override
    {
        m_saying = 0;
        if (m_state == State::Ready)
            m_calls.cancel(m_connection);
    }

private:
    // On the library's own thread.
    static void OnEvent(size_t id, size_t, SPDNotificationType type)
    {
        if (type != SPD_EVENT_END)
            return;
        const std::lock_guard lock(g_enginesLock);
        for (SpeechdEngine *engine : g_engines)
            QMetaObject::invokeMethod(
                engine,
                [engine, id] {
                    if (engine->m_saying != 0 && static_cast<size_t>(engine->m_saying) == id) {
                        engine->m_saying = 0;
                        emit engine->Said();
                    }
                },
                Qt::QueuedConnection);
    }

    QLibrary m_library;
    SpeechdCalls m_calls;
    SPDConnection *m_connection = nullptr;
    State m_state = State::Unavailable;
    int m_saying = 0; // the id of the piece being said
};

} // namespace

SpeechEngine *MakeSystemSpeechEngine(QObject *parent)
{
    return new SpeechdEngine(parent);
}

} // namespace platform
