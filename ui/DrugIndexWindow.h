// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "DrugFind.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace platform {
class TEdit;
class TLabel;
} // namespace platform

// 药名索引: every drug of the layer with its count of formulas, sorted by pinyin and filtered
// as the reader types (core's DrugIndex). Choosing a drug (a click, or Enter on a row) sends
// Chosen with its full name; the find window then finds by drug. Made by the find window at
// the first press of its button.
class DrugIndexWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DrugIndexWindow(QWidget *owner);

    // The filter selected, the list at its first row.
    void Open();

    platform::TEdit *Filter = nullptr;
    platform::TLabel *Counter = nullptr;
    QListWidget *List = nullptr;

signals:
    void Chosen(const QString &drugName);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApplyFilter();
    void Choose(int row);

    std::vector<morvasti::DrugIndexRow> m_rows;
    std::vector<std::size_t> m_shown; // indices into m_rows, as the list shows them
};
