// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Form.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QStyle>

#include <exception>

namespace platform {

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv) : m_app(std::make_unique<QApplication>(argc, argv))
{
    Application = this;
}

TApplication::~TApplication()
{
    delete m_mainForm;
    Application = nullptr;
}

void TApplication::Initialize()
{
    SubstituteMissingFonts();
}

void TApplication::AddForm(TForm *form)
{
    if (!m_mainForm)
        m_mainForm = form;
    HandleEvent([form] { form->FormCreate(form); });
}

int TApplication::Run()
{
    if (!m_mainForm)
        return 0;
    m_mainForm->show();
    return QApplication::exec();
}

QString TApplication::Title() const
{
    return QApplication::applicationName();
}

void TApplication::HandleEvent(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QStringLiteral("未知的异常"));
    }
}

void TApplication::ShowException(const QString &message)
{
    ShowMessage(message);
}

namespace {

// A message box that, once it has its final size, puts its frame centred on its owner's frame:
// Qt's own placement asks the windowing system where the owner is, and under X11 with a window
// manager it can get the answer for another window, so the box lands somewhere else.
class OwnedMessageBox : public QMessageBox
{
public:
    OwnedMessageBox(const QString &title, const QString &text, QWidget *owner)
        : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner)
    {
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (QWidget *owner = parentWidget())
            move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(),
                                     owner->window()->frameGeometry())
                     .topLeft());
    }
};

} // namespace

void ShowMessage(const QString &text)
{
    // The box belongs to the main window (transient for it, centred on it), whichever window
    // happens to be active; before there is a main window, to the active one.
    QWidget *owner = Application && Application->MainForm() ? Application->MainForm()
                                                            : QApplication::activeWindow();
    OwnedMessageBox box(Application ? Application->Title() : QString(), text, owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    // A plain button in the desktop's own words: no picture from the icon theme, no English.
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("确定"));
    ok->setIcon(QIcon());
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void SubstituteMissingFonts()
{
    const QStringList installed = QFontDatabase::families();
    const std::pair<const char *, const char *> replacements[] = {
        {"宋体", "Noto Serif CJK SC"},
        {"微软雅黑", "Noto Sans CJK SC"},
    };
    for (const auto &[face, replacement] : replacements) {
        const QString family = QString::fromUtf8(face);
        if (!installed.contains(family, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, QString::fromUtf8(replacement));
    }
}

} // namespace platform
