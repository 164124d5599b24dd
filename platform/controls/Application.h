// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QApplication;

namespace platform {

class TForm;

// The application object: it sets up Qt, creates the forms and runs the event loop. Every
// event handler runs through HandleEvent, which shows the text of an exception that escapes
// the handler in a message box and lets the program go on.
class TApplication : public QObject
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    void Initialize();
    bool MainFormOnTaskBar = false;

    // Builds a form from its definition, assigns it to reference, then runs its FormCreate.
    template <class Form> void CreateForm(Form *&reference)
    {
        auto *form = new Form();
        reference = form;
        AddForm(form);
    }

    // Shows the main form and runs the event loop until it closes; returns the exit code.
    int Run();

    TForm *MainForm() const { return m_mainForm; }
    // The title of message boxes: the platform's default, the program's file name.
    QString Title() const;

    void HandleEvent(const std::function<void()> &handler);
    void ShowException(const QString &message);

private:
    void AddForm(TForm *form);

    std::unique_ptr<QApplication> m_app;
    TForm *m_mainForm = nullptr;
};

// The one application object, set while a TApplication exists.
extern TApplication *Application;

// Runs handler through the application object's HandleEvent: what it throws is shown in a
// message box and the program goes on. (With no application object it just runs.)
void RunHandler(const std::function<void()> &handler);

// The handler of a connection, run through RunHandler: every window connects its handlers
// through this, so that an exception in any of them is reported in the one place. The handler
// takes the signal's arguments, or none.
//     connect(button, &TButton::Click, this, Guarded([this] { Start(); }));
namespace detail {
// The call is chosen in a function template of its own: clang 14 checks a lambda's body inside a
// generic lambda eagerly, the branch that an `if constexpr` there leaves out too.
template <class Handler, class... Arguments> void CallWith(const Handler &handler, Arguments &...arguments)
{
    if constexpr (std::is_invocable_v<const Handler &, Arguments &...>)
        handler(arguments...);
    else
        handler();
}
} // namespace detail

template <class Handler> auto Guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...arguments) {
        RunHandler([&] { detail::CallWith(handler, arguments...); });
    };
}

// A modal message box with the text, no icon and one plain button "确定" (Enter and Esc close
// it), titled with the application's title. It belongs to the main window: transient for it
// and centred on it.
void ShowMessage(const QString &text);

// Puts Qt's own words (the edits' and scroll bars' context menus, the standard buttons, the key
// names) in Simplified Chinese whatever the system's language, from Qt's own catalogue compiled
// into the program, and makes Chinese the default locale. Called when the application object is
// made.
void InstallChineseTranslation();

// Replaces the Windows face names that the definition uses with the CJK families that Debian
// ships, for every family that is not installed. Called by Initialize.
void SubstituteMissingFonts();

} // namespace platform
