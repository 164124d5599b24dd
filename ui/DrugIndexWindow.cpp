// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "DrugIndexWindow.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>

using namespace platform;

DrugIndexWindow::DrugIndexWindow(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_rows(morvasti::DrugIndex(morvasti::CarriedDrugs()))
{
    setObjectName(QStringLiteral("DrugIndexWindow"));
    setWindowTitle(QStringLiteral("药名索引"));
    setAccessibleName(QStringLiteral("药名索引"));
    setModal(false);
    setFont(owner->font());

    auto *caption = new TLabel(this);
    caption->setText(QStringLiteral("筛选："));
    Filter = new TEdit(this);
    Filter->setObjectName(QStringLiteral("DrugIndexFilter"));
    Filter->setAccessibleName(QStringLiteral("筛选药名"));
    Filter->setAccessibleDescription(QStringLiteral("输入药名的一部分或拼音，列表随输入筛选"));
    caption->setBuddy(Filter);
    Counter = new TLabel(this);
    Counter->setObjectName(QStringLiteral("DrugIndexCounter"));
    Counter->setAccessibleDescription(QStringLiteral("列出的药味数"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("DrugIndexList"));
    List->setAccessibleName(QStringLiteral("药名"));
    List->setAccessibleDescription(QStringLiteral("每味药一行：药名、拼音和含此药的方剂数；单击或回车即按此药查找"));
    List->setUniformItemSizes(true);
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int rowHeight = List->fontMetrics().height() + 4;
    List->setMinimumSize(List->fontMetrics().horizontalAdvance(QStringLiteral("白花蛇舌草　bái huā shé shé cǎo　000 方")) + 40,
                         rowHeight * 16);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(Filter, 0, 1);
    grid->addWidget(Counter, 1, 0, 1, 2);
    grid->addWidget(List, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(Filter, &QLineEdit::textChanged, this, Guarded([this] { ApplyFilter(); }));
    connect(List, &QListWidget::itemClicked, this, Guarded([this](QListWidgetItem *item) { Choose(List->row(item)); }));
    ApplyFilter();
}

void DrugIndexWindow::Open()
{
    show();
    raise();
    activateWindow();
    Filter->setFocus(Qt::ShortcutFocusReason);
    Filter->selectAll();
}

void DrugIndexWindow::ApplyFilter()
{
    const std::u16string filter = Filter->text().toStdU16String();
    const auto &layer = morvasti::CarriedDrugs();
    m_shown.clear();
    QStringList texts;
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        const auto &row = m_rows[k];
        if (!morvasti::DrugIndexRowMatches(layer, row, filter))
            continue;
        m_shown.push_back(k);
        texts << QStringLiteral("%1　%2　%3 方").arg(ToQString(row.name), ToQString(row.pinyin)).arg(row.formulas);
    }
    List->clear();
    List->addItems(texts);
    if (List->count() > 0)
        List->setCurrentRow(0);
    Counter->setText(m_shown.empty() ? QStringLiteral("没有这味药")
                                     : QStringLiteral("共 %1 味").arg(m_shown.size()));
}

void DrugIndexWindow::Choose(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_shown.size())
        return;
    emit Chosen(ToQString(m_rows[m_shown[static_cast<std::size_t>(row)]].name));
}

void DrugIndexWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(List->currentRow());
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // From the filter too: the list moves while the reader keeps typing.
        if (Filter->hasFocus()) {
            QKeyEvent copy(event->type(), event->key(), event->modifiers());
            QCoreApplication::sendEvent(List, &copy);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}
