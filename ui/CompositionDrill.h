// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The drug drills' choices in the recitation window: 挖空 in 默写 (only the drug mentions of the
// verse hidden and asked) and what 导出卡片… writes (the verse cards or the composition cards).
// The drills' state is the window's morvasti::RecitationSession; the way 组成 and 挖空's verse are
// shown by TypePanel with the marks below.

#include "RecitationSession.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QWidget;

namespace platform {
class TLabel;
}

class CompositionDrill : public QObject
{
    Q_OBJECT
public:
    enum class Cards { Verse, Composition };

    CompositionDrill(QWidget *window, morvasti::RecitationSession &session);

    // 挖空 beside 注音 and 朗读; 卡片内容 under 导出卡片….
    void Place(QHBoxLayout *shown, QGridLayout *choices, int row, int column);
    // The way chosen in the way box: 挖空 applies to 默写 only.
    void WayChosen(morvasti::RecitationWay way);


    Cards CardsChosen() const;
    // The file of the chosen cards for the entries given, and how many cards it holds.
    std::string CardsText(const morvasti::VerseEntries &entries, const std::vector<std::int32_t> &scope,
                          int *cards) const;
    // The file name offered: the scope's name, with "组成" after it for composition cards.
    QString CardsName(const QString &scopeName) const;
    // What the status line says once the cards of the entries are written: how many, where, and
    // how many of them carry a verse edited away from the book (those cards have ids of their own).
    QString ExportedNote(const morvasti::VerseEntries &entries, const std::vector<std::int32_t> &scope, int cards,
                         const QString &path) const;

private:
    morvasti::RecitationSession &m_session;
    QCheckBox *m_blanks = nullptr;
    QComboBox *m_cardContent = nullptr;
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
