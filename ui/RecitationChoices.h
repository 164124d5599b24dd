// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "RecitationSession.h"

#include <QObject>

class CompositionDrill;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QWidget;

namespace platform {
class TButton;
}

// The recitation window's choices, above the run: 范围 (with 本类's category), 顺序, 方式, 首字提示,
// 注音, 朗读 and 遍数, with 开始 and 导出卡片…. Each choice goes to the session as it is made; a
// choice that does nothing in the way chosen is greyed.
class RecitationChoices : public QObject
{
    Q_OBJECT
public:
    RecitationChoices(QWidget *window, morvasti::RecitationSession &session);

    // The choices' rows, for the window's layout.
    QGridLayout *Rows() const { return m_rows; }

    morvasti::RecitationScope Scope() const;
    morvasti::RecitationWay Way() const;
    bool Hint() const;
    bool Readings() const;
    bool Speak() const;
    void ChooseScope(morvasti::RecitationScope scope);
    // The categories of the text as it is now, and 本方 named after the formula at the caret.
    void ShowScopes();
    // No voice for Chinese: 朗读 off, with the reason in its tip.
    void ShowNoVoice(const QString &why);
    void FocusWay();
    void FocusStart();
    // 挖空 and 卡片内容, with the cards they export.
    const CompositionDrill &Drill() const { return *m_drill; }

signals:
    void HintToggled();
    void ReadingsToggled();
    void StartAsked();
    void ExportAsked();

private:
    void Build(QWidget *window);
    void Connect();
    void ShowWay();

    morvasti::RecitationSession &m_session;
    QGridLayout *m_rows = nullptr;
    QComboBox *m_scope = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_order = nullptr;
    QComboBox *m_way = nullptr;
    QCheckBox *m_hint = nullptr;
    QCheckBox *m_readings = nullptr; // 注音 over the verse shown
    QCheckBox *m_speak = nullptr;    // 朗读: 逐句显示 reads each half as it is revealed
    QComboBox *m_repeats = nullptr;  // 跟读: how many times each half is read
    platform::TButton *m_start = nullptr;
    platform::TButton *m_export = nullptr;
    CompositionDrill *m_drill = nullptr; // 挖空 and 卡片内容
};
