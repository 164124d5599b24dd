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
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace platform {

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv) : m_app(std::make_unique<QApplication>(argc, argv))
{
    Application = this;
    InstallChineseTranslation();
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

void RunHandler(const std::function<void()> &handler)
{
    if (Application)
        Application->HandleEvent(handler);
    else
        handler();
}

void TApplication::ShowException(const QString &message)
{
    ShowMessage(message);
}

namespace {

// A message box that stays centred on its owner until the reader moves it. Qt's own placement
// asks the windowing system where the owner is, and under X11 with a window manager it can get
// the answer for another window. And what the window manager and the X server report of the
// box itself comes late on a busy machine: the box's first sizes and places are reported after
// it has been placed, so a single move when it is shown can be undone, and its frame's size is
// not known yet. So the box puts itself back in the middle whenever it is found elsewhere,
// until the reader presses the mouse on it (a drag of its caption bar may move it then).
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
        // The parts are all there now, the skin's caption bar among them.
        for (QWidget *part : findChildren<QWidget *>())
            part->installEventFilter(this);
        KeepCentred();
    }

    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (isVisible())
                KeepCentred();
            break;
        case QEvent::MouseButtonPress:
            m_placedByReader = true;
            break;
        default:
            break;
        }
        return handled;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_placedByReader = true;
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void KeepCentred()
    {
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || m_placedByReader)
            return;
        const QRect frame = OnScreen(this);
        const QPoint centred =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), OnScreen(owner))
                .topLeft();
        if (frame.topLeft() == centred || m_corrections >= kMostCorrections)
            return;
        ++m_corrections;
        if (windowFlags().testFlag(Qt::FramelessWindowHint))
            setGeometry(QRect(centred, size())); // no frame to allow for, whatever Qt thinks
        else
            move(centred);
    }

    // A window manager that insists on placing dialogs itself is not fought for long.
    static constexpr int kMostCorrections = 8;
    bool m_placedByReader = false;
    int m_corrections = 0;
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

namespace {

// Our own words over Qt's catalogue where its word is not the one a reader expects. Installed
// after Qt's, so it is asked first; what it does not hold falls through to Qt's.
class OwnWords : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        struct Word
        {
            const char *context;
            const char *source;
            const char *word;
        };
        // A file's size is its 大小; 体积 is the room a body takes.
        static const Word words[] = {
            {"QFileSystemModel", "Size", "大小"},
            {"QFileDialog", "Size", "大小"},
        };
        for (const Word &w : words)
            if (qstrcmp(context, w.context) == 0 && qstrcmp(sourceText, w.source) == 0)
                return QString::fromUtf8(w.word);
        return QString();
    }
};

} // namespace

void InstallChineseTranslation()
{
    // What Qt words from the default locale (a file type's name in a file dialog, from the MIME
    // database's comments) in Chinese too.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Compiled in without compression, so the translator reads the catalogue where it lies in
    // the program instead of copying it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/i18n/qtbase_zh_CN.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    QCoreApplication::installTranslator(new OwnWords(QCoreApplication::instance()));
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
