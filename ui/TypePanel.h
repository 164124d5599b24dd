// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitePanel.h"

class QPlainTextEdit;

namespace platform {
class TButton;
}

// 默写 and 接句: the verse (or the half that follows a half) typed and compared.
class TypePanel : public RecitePanel
{
    Q_OBJECT
public:
    TypePanel(const RecitationFace &face, QWidget *parent);

    void ShowItem() override;
    void ShowHint() override;
    void ShowChecked() override;
    void ShowTyped() override;
    void Lock(bool checked) override;
    morvasti::CheckOutcome Check() override;
    void TakeTyped() override;

signals:
    void GiveUpAsked();
    // The reader typed: 首字提示 follows what is typed.
    void Edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_answer;
    platform::TButton *m_check;
    platform::TButton *m_showAnswer;
    bool m_showing = false; // the panel sets the answer's text itself
};
