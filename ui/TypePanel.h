// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitePanel.h"

class QPlainTextEdit;

namespace platform {
class TButton;
}

// 默写 (with 挖空, the verse's drug names only), 接句 and 组成: the verse, the half that follows a
// half or a formula's drugs typed and compared.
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
    // 组成: the formula's name as the prompt, nothing shown yet.
    void ShowComposition();
    // 默写 with 挖空: the verse with its drug mentions as cells. False when no blanks are asked.
    bool ShowBlanks();
    // A checked 组成 or 挖空 item: its marks, score and note. False for the other ways.
    bool ShowDrugsChecked();

    QPlainTextEdit *m_answer;
    platform::TButton *m_check;
    platform::TButton *m_showAnswer;
    bool m_showing = false; // the panel sets the answer's text itself
};
