// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Application.h"

#include <QWidget>

namespace platform {

// A top-level window built from a window definition. The definition's size is the client
// area; the window is fixed at that size (the skin may add a frame around it), can be minimised
// and closed but not maximised, and is centred on the desktop's available area when first
// shown (see PlaceInArea for a screen smaller than the window). Where the screen's available
// area is smaller than the window, the window is fixed at the area's size instead, its client
// area no smaller than the definition's "MinClientWidth" and "MinClientHeight"; the controls'
// "Anchors" (Align.h) say which of them give the room. It fits again when the area changes or
// the window goes to another screen. At first activation the first control in tab order that
// can take focus gets it.
class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    void Close() { close(); }

    // The definition's client size, and the one that the window has where that does not fit
    // the screen.
    QSize ClientSize() const { return m_clientSize; }
    QSize FittedClientSize() const { return m_fittedClientSize; }
    // Fixes the window at the largest size up to the definition's that fits area (a screen's
    // available area), frame included.
    void FitArea(const QRect &area);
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
    QSize MinimumClientSize() const;
    void FollowScreen();
    void FocusFirstControl();

    QSize m_clientSize;
    QSize m_fittedClientSize;
    QMetaObject::Connection m_areaWatch;
    bool m_shown = false;
};

// The client size of a window whose definition asks for client, no smaller than minimum, with
// frame round it, in a screen's available area: client where it fits, else as much of it as fits
// along each axis.
QSize FitClientSize(const QSize &client, const QSize &minimum, const QMargins &frame,
                    const QSize &area);

// Where a window whose frame has frameSize goes in a screen's available area: centred along
// each axis where it fits; where it does not, its top (or left) edge at the area's, so that
// its caption bar stays on the screen and can still be reached and dragged.
QPoint PlaceInArea(const QSize &frameSize, const QRect &area);

// Where a window is on the screen, its frame included. A frameless window (the skin draws its
// own frame inside it) is exactly its widget; only for a window that the window manager
// decorates is Qt's account of the frame outside it used.
QRect OnScreen(const QWidget *window);

// The frame that the window manager draws round a shown window (none before it is shown).
QMargins FrameMargins(const QWidget *window);
// Moves a shown window, its frame included, back into a screen's available area where it stands
// past one of its edges (the top and left edges before the bottom and right ones).
void KeepInArea(QWidget *window, const QRect &area);

// Where a tool window of `size` goes beside its owner's window: to the right, else to the left,
// centred on the owner from top to bottom, within the screen's `area`; where the program's
// `others` windows already stand there, above or below them on that side. Over neither the owner
// nor another window while the screen has room. Where there is no room beside the owner, the
// side with more room (the right where both have as much), against the screen's edge, over as
// little of the owner as the window's width allows: there one above the other, else the later
// window beside the earlier one, towards the owner; never over another window while the screen
// has room for both, and where it has none, over as little of the others as it can.
QPoint PlaceBeside(const QSize &size, const QRect &owner, const QList<QRect> &others,
                   const QRect &area);
// Moves a tool window so, beside the program's other visible windows.
void PlaceBeside(QWidget *window, const QWidget *owner);

} // namespace platform
