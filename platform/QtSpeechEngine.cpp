// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The Linux engine: Qt TextToSpeech with its speech-dispatcher engine and a voice that reads
// tone-numbered pinyin. Qt 6.4 turns speech-dispatcher's "cmn" voices into no locale, so
// asking for a Chinese locale finds nothing: the voice is found by its name in every locale
// the engine offers.
#include "Speech.h"

#include <QTextToSpeech>
#include <QVoice>

namespace platform {

namespace {

class TQtSpeechEngine final : public TSpeechEngine
{
public:
    explicit TQtSpeechEngine(QObject *parent) : TSpeechEngine(parent)
    {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            return;
        m_speech = new QTextToSpeech(QStringLiteral("speechd"), this);
        if (m_speech->state() == QTextToSpeech::Error || !ChoosePinyinVoice())
            return;
        m_state = State::Ready;
        connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking) {
                m_spoke = true;
            } else if (state == QTextToSpeech::Ready && m_saying && m_spoke) {
                m_saying = m_spoke = false;
                emit Said();
            } else if (state == QTextToSpeech::Error) {
                m_state = State::Unavailable;
                m_saying = m_spoke = false;
                emit Failed();
            }
        });
    }

    State EngineState() const override { return m_state; }

    void Say(const QString &pinyin) override
    {
        if (m_state != State::Ready)
            return;
        m_saying = true;
        m_spoke = false;
        m_speech->say(pinyin);
    }

    void Stop() override
    {
        m_saying = m_spoke = false;
        if (m_speech)
            m_speech->stop();
    }

private:
    bool ChoosePinyinVoice()
    {
        // The voices of the locale set now, then those of no language (where Qt 6.4 puts
        // speech-dispatcher's "cmn" voices), then every other locale: each change of locale
        // costs the engine a round of its voice list, which espeak-ng makes long.
        if (TakePinyinVoice())
            return true;
        QList<QLocale> locales = m_speech->availableLocales();
        const QLocale none = QLocale::c();
        locales.removeAll(m_speech->locale());
        if (locales.removeAll(none) > 0)
            locales.prepend(none);
        for (const QLocale &locale : locales) {
            m_speech->setLocale(locale);
            if (TakePinyinVoice())
                return true;
        }
        return false;
    }

    bool TakePinyinVoice()
    {
        const QList<QVoice> voices = m_speech->availableVoices();
        for (const QVoice &voice : voices) {
            if (voice.name().contains(QLatin1String("pinyin"), Qt::CaseInsensitive)) {
                m_speech->setVoice(voice);
                return true;
            }
        }
        return false;
    }

    QTextToSpeech *m_speech = nullptr;
    State m_state = State::Unavailable;
    bool m_saying = false;
    bool m_spoke = false;
};

} // namespace

TSpeechEngine *MakeSystemSpeechEngine(QObject *parent)
{
    return new TQtSpeechEngine(parent);
}

} // namespace platform
