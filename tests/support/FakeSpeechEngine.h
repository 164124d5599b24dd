// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// A speech engine for the window tests, behind the speech layer's interface.

#include "Speech.h"

#include <QStringList>
#include <QTest>

#include <stdexcept>
#include <utility>

// Says nothing: records what it is handed; the test decides when a piece has been said.
class FakeSpeechEngine final : public platform::SpeechEngine
{
public:
    explicit FakeSpeechEngine(QObject *parent, State state) : platform::SpeechEngine(parent), state(state) {}
    State EngineState() const override { return state; }
    void Say(const QString &pinyin) override
    {
        if (!fault.isEmpty())
            throw std::runtime_error(std::exchange(fault, {}).toStdString());
        said << pinyin;
        saying = true;
    }
    void Stop() override
    {
        saying = false;
        ++stops;
    }
    // The piece being said is done.
    void FinishSaying()
    {
        QVERIFY(saying);
        saying = false;
        emit Said();
    }
    void Fail()
    {
        state = State::Unavailable;
        saying = false;
        emit Failed();
    }

    State state;
    // When set, the next Say throws it (as an engine's library might), saying nothing.
    QByteArray fault;
    QStringList said;
    bool saying = false;
    int stops = 0;
};

