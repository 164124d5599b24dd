// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Application.h"

#include <QWidget>

namespace platform {

// A top-level window built from a window definition. The definition's size is the client
// area; the window is fixed at that size (the skin may add a frame around it), can be minimised
// and closed but not maximised, and is centred on the desktop's available area when first
// shown (see PlaceInArea for a screen smaller than the window). At first activation the first control in tab order that can take focus gets it.
class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    void Close() { close(); }

    QSize ClientSize() const { return m_clientSize; }
    // The client area inside the window, in the window's coordinates.
    QRect ClientRect() const { return contentsRect(); }
    // Room taken around the client area by a frame that the window draws itself.
    void SetFrameMargins(const QMargins &margins);
    // Whether FinishDefinition has run: the client area has its size, the controls their places.
    bool IsDefinitionFinished() const { return m_clientSize.isValid(); }

    // Runs once, after the definition has created every control.
    virtual void FormCreate(QObject *sender) { Q_UNUSED(sender) }

    // Joins a control's event to a handler of the form; the handler runs through the
    // application object, which catches what it throws.
    template <class Control, class Form>
    void Bind(Control *control, void (Control::*event)(), void (Form::*handler)(QObject *))
    {
        auto *form = static_cast<Form *>(this);
        connect(control, event, this, [form, control, handler] {
            Application->HandleEvent([&] { (form->*handler)(control); });
        });
    }

signals:
    // Sent at the end of FinishDefinition.
    void DefinitionFinished();

protected:
    // Applies the definition's fonts, tags and alignment and fixes the window's size; the
    // derived form calls it in its constructor as soon as the definition has created the
    // controls, before it fills them: a text set earlier would be laid out in the default font
    // first (with its fallback faces loaded for nothing) and again in the definition's.
    void FinishDefinition();
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FixSize();
    void FocusFirstControl();

    QSize m_clientSize;
    bool m_shown = false;
};

// Where a window whose frame has frameSize goes in a screen's available area: centred along
// each axis where it fits; where it does not, its top (or left) edge at the area's, so that
// its caption bar stays on the screen and can still be reached and dragged.
QPoint PlaceInArea(const QSize &frameSize, const QRect &area);

// Where a window is on the screen, its frame included. A frameless window (the skin draws its
// own frame inside it) is exactly its widget; only for a window that the window manager
// decorates is Qt's account of the frame outside it used.
QRect OnScreen(const QWidget *window);

// Where a tool window of `size` goes beside its owner's window: to the right, else to the left,
// centred on the owner from top to bottom, within the screen's `area`; where the program's
// `others` windows already stand there, above or below them on that side. Over neither the owner
// nor another window while the screen has room; where it has none, to the right, else to the
// left, else at the screen's left edge (over the owner's left part rather than its right).
QPoint PlaceBeside(const QSize &size, const QRect &owner, const QList<QRect> &others,
                   const QRect &area);
// Moves a tool window so, beside the program's other visible windows.
void PlaceBeside(QWidget *window, const QWidget *owner);

} // namespace platform
