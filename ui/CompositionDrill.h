// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The drug drills of the recitation window: the way 组成 (a formula's name shown, its drugs
// typed in full names and marked drug by drug), 挖空 in 默写 (only the drug mentions of the
// verse hidden and asked) and the choice of what 导出卡片… writes (the verse cards or the
// composition cards). The drills' state is the window's morvasti::RecitationSession; this part
// owns the two controls of its own and shows the session's drug marks in the window's labels.

#include "RecitationSession.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class RecitationWindow;

namespace platform {
class TLabel;
}

class CompositionDrill : public QObject
{
    Q_OBJECT
public:
    enum class Cards { Verse, Composition };

    CompositionDrill(RecitationWindow *window, morvasti::RecitationSession &session);

    // 挖空 beside 注音 and 朗读; 卡片内容 under 导出卡片….
    void Place(QHBoxLayout *shown, QGridLayout *choices, int row, int column);
    // The way chosen in the way box: 挖空 applies to 默写 only.
    void WayChosen(morvasti::RecitationWay way);

    // The item in hand of a 组成 run, fresh or typed: its name as the prompt, nothing shown yet.
    void ShowComposition();
    // 默写 with 挖空: the verse with its drug mentions as cells (with 首字提示, each blank's first
    // character in its first cell). False when the item in hand asks no blanks.
    bool ShowBlanks();
    // A checked 组成 or 挖空 item: its marks, score and note. False for the other ways.
    bool ShowChecked();

    Cards CardsChosen() const;
    // The file of the chosen cards for the entries given, and how many cards it holds.
    std::string CardsText(const morvasti::VerseEntries &entries, const std::vector<std::int32_t> &scope,
                          int *cards) const;
    // The file name offered: the scope's name, with "组成" after it for composition cards.
    QString CardsName(const QString &scopeName) const;

    QCheckBox *Blanks = nullptr;
    QComboBox *CardContent = nullptr;

private:
    RecitationWindow *m_window;
    morvasti::RecitationSession &m_session;
    platform::TLabel *m_cardCaption = nullptr;
};

// The formula's drugs as rich text, one after another in the verse's order, then the extras as
// typed: right plain; a near name in the error colour with the drug it is not and why; a drug
// left out in the error colour on the missing ground; one added at decocting and left out grey
// with （煎加）; an extra struck out in the error colour.
QString MarkedDrugsHtml(const morvasti::CompositionResult &result, const morvasti::DrugLayer &layer);
// The same for a screen reader: "全对", or "党参 不是 人参：…；漏了 甘草；多了 黄芪".
QString MarkedDrugsSentences(const morvasti::CompositionResult &result, const morvasti::DrugLayer &layer);

// 挖空's verse: the lines with their blanks as cells; with hint, a blank's first cell holds its
// first character. Checked (marks given, one a blank), each blank holds what the verse writes
// there, right plain, wrong in the error colour underlined, left empty in the error colour on the
// missing ground; the items past the last blank follow, struck out.
QString BlanksHtml(const morvasti::HiddenVerse &hidden, bool hint, const std::vector<morvasti::BlankMark> *marks);
// The checked blanks for a screen reader: "全对", or "第 2 处写成了 芪，应为 黄芪；第 3 处漏了，应为 甘草".
QString BlanksSentences(const std::vector<morvasti::BlankMark> &marks);
