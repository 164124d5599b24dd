// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The Windows engine: the system's speech service through COM, with its voice for Chinese
// (language 804) where one is installed. Each piece goes as the voice's pronunciation markup,
// the readings themselves (<pron sym="bai 2 zhu 2"/>), so the voice never guesses a reading.
// The end of a piece is signalled on a Win32 event that Qt's event notifier watches.
#include "Speech.h"

#include <QWinEventNotifier>

#include <windows.h>
#include <sapi.h>

namespace platform {

namespace {

// "bai2 zhu2" -> "bai 2 zhu 2": the phone set of the Chinese voices writes the tone apart.
std::wstring PronunciationMarkup(const QString &pinyin)
{
    QString sym;
    for (const QChar c : pinyin) {
        if (c.isDigit())
            sym += QLatin1Char(' ');
        sym += c;
    }
    const QString markup = QStringLiteral("<pron sym=\"%1\"/>").arg(sym);
    return markup.toStdWString();
}

class SapiSpeechEngine final : public SpeechEngine
{
public:
    explicit SapiSpeechEngine(QObject *parent) : SpeechEngine(parent)
    {
        // Qt's platform plugin has set up COM on this thread already; a call that finds it
        // set up in another mode changes nothing and COM stays usable.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                    reinterpret_cast<void **>(&m_voice))) ||
            !m_voice)
            return;
        ISpObjectToken *chinese = ChineseVoice();
        if (!chinese)
            return;
        const bool chosen = SUCCEEDED(m_voice->SetVoice(chinese));
        chinese->Release();
        if (!chosen)
            return;
        const ULONGLONG interest = SPFEI(SPEI_END_INPUT_STREAM);
        if (FAILED(m_voice->SetInterest(interest, interest)) ||
            FAILED(m_voice->SetNotifyWin32Event()))
            return;
        HANDLE event = m_voice->GetNotifyEventHandle();
        if (!event)
            return;
        m_notifier = new QWinEventNotifier(event, this);
        connect(m_notifier, &QWinEventNotifier::activated, this, [this] { ReadEvents(); });
        m_state = State::Ready;
    }

    ~SapiSpeechEngine() override
    {
        if (m_voice) {
            m_voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
            m_voice->Release();
        }
    }

    State EngineState() const override { return m_state; }

    void Say(const QString &pinyin) override
    {
        if (m_state != State::Ready)
            return;
        const std::wstring markup = PronunciationMarkup(pinyin);
        m_saying = true;
        if (FAILED(m_voice->Speak(markup.c_str(), SPF_ASYNC | SPF_IS_XML | SPF_PURGEBEFORESPEAK,
                                  nullptr))) {
            m_saying = false;
            m_state = State::Unavailable;
            emit Failed();
        }
    }

    void Stop() override
    {
        m_saying = false;
        if (m_voice && m_state == State::Ready)
            m_voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    }

private:
    ISpObjectToken *ChineseVoice()
    {
        ISpObjectTokenCategory *category = nullptr;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                    IID_ISpObjectTokenCategory,
                                    reinterpret_cast<void **>(&category))) ||
            !category)
            return nullptr;
        ISpObjectToken *token = nullptr;
        IEnumSpObjectTokens *tokens = nullptr;
        if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) &&
            SUCCEEDED(category->EnumTokens(L"Language=804", nullptr, &tokens)) && tokens) {
            ULONG fetched = 0;
            if (FAILED(tokens->Next(1, &token, &fetched)) || fetched != 1)
                token = nullptr;
            tokens->Release();
        }
        category->Release();
        return token;
    }

    void ReadEvents()
    {
        SPEVENT event{};
        ULONG fetched = 0;
        bool ended = false;
        while (m_voice->GetEvents(1, &event, &fetched) == S_OK && fetched == 1) {
            if (event.eEventId == SPEI_END_INPUT_STREAM)
                ended = true;
            // Events with a string or an object hold it for the receiver to free.
            if (event.elParamType == SPET_LPARAM_IS_STRING || event.elParamType == SPET_LPARAM_IS_POINTER)
                CoTaskMemFree(reinterpret_cast<void *>(event.lParam));
            else if (event.elParamType == SPET_LPARAM_IS_TOKEN || event.elParamType == SPET_LPARAM_IS_OBJECT)
                reinterpret_cast<IUnknown *>(event.lParam)->Release();
        }
        if (ended && m_saying) {
            m_saying = false;
            emit Said();
        }
    }

    ISpVoice *m_voice = nullptr;
    QWinEventNotifier *m_notifier = nullptr;
    State m_state = State::Unavailable;
    bool m_saying = false;
};

} // namespace

SpeechEngine *MakeSystemSpeechEngine(QObject *parent)
{
    return new SapiSpeechEngine(parent);
}

} // namespace platform
