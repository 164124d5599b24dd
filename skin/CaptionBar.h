// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "SkinSettings.h"
#include "SkinTheme.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include <memory>

class QAction;

namespace skin {

// The window's system menu: restore, move, minimise and close, the unavailable entries greyed.
class SystemMenu : public QMenu
{
    Q_OBJECT
public:
    explicit SystemMenu(QWidget *window);
    // Greys what the window cannot do in its present state.
    void UpdateEntries();

    QAction *Restore = nullptr;
    QAction *Move = nullptr;
    QAction *Minimise = nullptr;
    QAction *Close = nullptr;

private:
    QWidget *m_window;
};

// A button of the caption bar, drawing the skin's glyph for it.
class CaptionButton : public QAbstractButton
{
    Q_OBJECT
public:
    CaptionButton(const SkinTheme::Picture *glyph, bool closes, std::shared_ptr<const SkinTheme> theme,
                  QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const SkinTheme::Picture *m_glyph;
    bool m_closes;
    std::shared_ptr<const SkinTheme> m_theme;
};

// The caption bar that the skin's frame puts at the top of a window: the window's icon and
// caption (following windowTitle), a minimise button (where the window can be minimised) and a
// close button. Dragging the bar moves the window; the icon, a right click on the bar and
// Alt+Space open the system menu.
class CaptionBar : public QWidget
{
    Q_OBJECT
public:
    CaptionBar(QWidget *window, std::shared_ptr<const SkinTheme> theme, TSkinOptions options);

    CaptionButton *MinimiseButton() const { return m_minimise; }
    CaptionButton *CloseButton() const { return m_close; }
    SystemMenu *Menu() const { return m_menu; }
    QRect IconRect() const;
    // Where the caption is written, in the caption's font, and the bar's width at which the whole
    // caption shows beside the buttons, without being cut short.
    QRect TitleRect() const;
    QFont TitleFont() const;
    int WidthForWholeTitle() const;
    // Opens the system menu with its top-left corner at a global position.
    void ShowSystemMenu(const QPoint &globalPos);
    // The move that the menu's 移动 starts: the window follows the pointer (or the arrow keys)
    // until a click, Enter or Escape (which puts it back).
    void StartKeyboardMove();
    bool IsMoving() const { return m_moveMode || m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StartDrag(QMouseEvent *event);
    void EndMoveMode(bool keep);

    QWidget *m_window;
    std::shared_ptr<const SkinTheme> m_theme;
    CaptionButton *m_minimise = nullptr;
    CaptionButton *m_close = nullptr;
    SystemMenu *m_menu = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
    bool m_moveMode = false;
    QPoint m_moveStartPos;
    QPoint m_moveStartPointer;
};

} // namespace skin
