// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitePanel.h"

class RecitationVoice;

namespace platform {
class TButton;
class TLabel;
}

// 跟读: each half read aloud and shown, a pause to say it after, then the next; Space pauses.
class FollowPanel : public RecitePanel
{
    Q_OBJECT
public:
    FollowPanel(const RecitationFace &face, RecitationVoice *voice, QWidget *parent);

    void ShowItem() override;
    bool Key(int key) override;
    // Reads the half in hand.
    void Read();
    void PauseOrContinue();
    // No voice: said here while 跟读 runs; false when the run is not 跟读's.
    bool ShowNoVoice(const QString &why);

private:
    void ShowBeat();
    void GoOn();
    bool Following() const;

    RecitationVoice *m_voice;
    platform::TLabel *m_state;
    platform::TButton *m_pause;
};
