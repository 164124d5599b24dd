// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitePanel.h"

namespace platform {
class TButton;
}

// 逐句显示: the verse hidden, revealed half by half (Space, or Enter for all), then 记住了 or 没记住.
class RevealPanel : public RecitePanel
{
    Q_OBJECT
public:
    RevealPanel(const RecitationFace &face, QWidget *parent);

    void ShowItem() override;
    void ShowHint() override;
    morvasti::CheckOutcome Check() override;
    bool Key(int key) override;
    // Shows what is revealed; all reveals the whole verse first.
    void Reveal(bool all);
    void Judge(bool remembered);

signals:
    // Halves just revealed, for 朗读 to say.
    void Revealed(const QStringList &halves);

private:
    void RevealFrom(int before);

    platform::TButton *m_remembered;
    platform::TButton *m_forgotten;
};
