// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Drugs.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace platform {
class TEdit;
class TLabel;
} // namespace platform

// 类方比较: two formulas side by side, each chosen in a box that filters the formulas of the
// drug layer as one types (a part of the name, the initials of its pinyin from the first, or
// its whole pinyin), and the drugs in both, only in the first and only in the second
// (core's CompareFormulas). Up and Down in a box move in its list. Opened from 组成 with the
// formula shown there as the first.
class ComparisonWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ComparisonWindow(QWidget *owner);

    // Opens (or comes to the front) with first chosen as the first formula; the second box
    // takes the focus.
    void Open(morvasti::FormulaId first);
    morvasti::FormulaId First() const;
    morvasti::FormulaId Second() const;

    platform::TEdit *FirstQuery = nullptr;
    QListWidget *FirstList = nullptr;
    platform::TEdit *SecondQuery = nullptr;
    QListWidget *SecondList = nullptr;
    platform::TLabel *BothCaption = nullptr;
    QListWidget *Both = nullptr;
    platform::TLabel *OnlyFirstCaption = nullptr;
    QListWidget *OnlyFirst = nullptr;
    platform::TLabel *OnlySecondCaption = nullptr;
    QListWidget *OnlySecond = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LayOut(platform::TLabel *firstCaption, platform::TLabel *secondCaption);
    struct Side
    {
        platform::TEdit *query;
        QListWidget *list;
        std::vector<morvasti::FormulaId> shown; // the list's rows
    };
    void Filter(Side &side, morvasti::FormulaId keep);
    morvasti::FormulaId Chosen(const Side &side) const;
    void Compare();

    QWidget *m_owner;
    Side m_first{};
    Side m_second{};
    bool m_placed = false;
};
