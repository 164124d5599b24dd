// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "WindowFixture.h"

#include "FindWindow.h"
#include "PageControl.h"
#include "RecitationWindow.h"
#include "TextSize.h"

#include <QMenu>

namespace {

struct Form1State
{
    QString introduction;
    QString verse;
    QString page; // by name: the page control applies the definition's page when first shown
};

Form1State &Taken()
{
    static Form1State state;
    return state;
}

} // namespace

void TakeForm1State()
{
    Form1State &state = Taken();
    state.introduction = Form1->Memo1->toPlainText();
    state.verse = Form1->Memo2->toPlainText();
    state.page = Form1->PageControl1->ActivePageName();
}

bool RestoreForm1()
{
    const Form1State &state = Taken();
    // Menus and boxes first: a modal box or an open menu keeps the others from closing.
    for (int round = 0; round < 3; ++round) {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != Form1)
            modal->close();
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != Form1 && window->isVisible())
            window->close();
    for (QWidget *control : std::initializer_list<QWidget *>{Form1->Memo1, Form1->Memo2, Form1->ListBox1})
        platform::ChangeTextSize(control, 0);
    if (Form1->ShowsTraditional())
        Form1->ToggleScript();
    for (auto [memo, text] : {std::pair{Form1->Memo1, &state.introduction}, std::pair{Form1->Memo2, &state.verse}}) {
        if (memo->toPlainText() != *text)
            memo->SetLinesText(*text);
        memo->SetSelStart(0);
    }
    if (Form1->PageControl1->ActivePageName() != state.page)
        Form1->PageControl1->SetActivePageName(state.page);
    if (!Form1->isVisible())
        return true;
    Form1->activateWindow();
    return WaitActive(Form1);
}

RecitationWindow *OpenRecitationAt(const QString &name)
{
    const QString text = Form1->Memo2->Text();
    const qsizetype at = text.indexOf(QStringLiteral("．") + name + QStringLiteral("\r\n"));
    if (at < 0)
        return nullptr;
    Form1->Memo2->SetSelStart(int(at) + 1);
    Form1->Memo2->setFocus();
    QTest::keyClick(Form1->Memo2, Qt::Key_R, Qt::ControlModifier);
    RecitationWindow *window = Form1->RecitationTool();
    if (!window || !WaitActive(window))
        return nullptr;
    return window;
}

FindWindow *OpenFindWith(const QString &query)
{
    Form1->Memo2->setFocus();
    QTest::keyClick(Form1->Memo2, Qt::Key_F, Qt::ControlModifier);
    FindWindow *find = Form1->FindTool();
    if (!find || !WaitActive(find))
        return nullptr;
    find->Query->clear();
    Type(find->Query, query);
    return find;
}
