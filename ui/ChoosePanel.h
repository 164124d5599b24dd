// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitePanel.h"

namespace platform {
class TButton;
class TEdit;
}

// 认方: the formula named from its verse, picked from four (1 to 4) or typed.
class ChoosePanel : public RecitePanel
{
    Q_OBJECT
public:
    ChoosePanel(const RecitationFace &face, QWidget *parent);

    void ShowItem() override;
    void ShowHint() override;
    void ShowChecked() override;
    void ShowTyped() override;
    void Lock(bool checked) override;
    morvasti::CheckOutcome Check() override;
    void TakeTyped() override;
    bool Key(int key) override;
    void Choose(int choice);

signals:
    // A name picked: the window shows it checked.
    void Chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowChoices(bool checked);

    QList<platform::TButton *> m_choices;
    platform::TEdit *m_name;
};
