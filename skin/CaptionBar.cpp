// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CaptionBar.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>
#include <QtMath>

namespace skin {

namespace {

// A glyph picture is an alpha mask; it is drawn in the colour that suits the button's state.
QPixmap Tinted(const QPixmap &mask, const QColor &colour)
{
    QPixmap tinted(mask.size());
    tinted.setDevicePixelRatio(mask.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.drawPixmap(0, 0, mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), colour);
    return tinted;
}

} // namespace

SystemMenu::SystemMenu(QWidget *window) : QMenu(window), m_window(window)
{
    setObjectName(QStringLiteral("SystemMenu"));
    Restore = addAction(QStringLiteral("还原(&R)"));
    Move = addAction(QStringLiteral("移动(&M)"));
    Minimise = addAction(QStringLiteral("最小化(&N)"));
    addSeparator();
    Close = addAction(QStringLiteral("关闭(&C)\tAlt+F4"));
    connect(Restore, &QAction::triggered, window, &QWidget::showNormal);
    connect(Minimise, &QAction::triggered, window, &QWidget::showMinimized);
    connect(Close, &QAction::triggered, window, &QWidget::close);
    connect(this, &QMenu::aboutToShow, this, &SystemMenu::UpdateEntries);
    UpdateEntries();
}

void SystemMenu::UpdateEntries()
{
    const Qt::WindowStates state = m_window->windowState();
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized));
    Restore->setEnabled(!normal);
    Move->setEnabled(normal);
    Minimise->setEnabled(normal && (m_window->windowFlags() & Qt::WindowMinimizeButtonHint));
    Close->setEnabled(true);
}

CaptionButton::CaptionButton(const SkinTheme::Picture *glyph, bool closes,
                             std::shared_ptr<const SkinTheme> theme, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph), m_closes(closes), m_theme(std::move(theme))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void CaptionButton::paintEvent(QPaintEvent *)
{
    const SkinTheme &t = *m_theme;
    QPainter painter(this);
    const bool hover = underMouse();
    const bool down = isDown();
    QColor glyph = window()->isActiveWindow() ? t.ink : t.inkSoft;
    if (m_closes && (hover || down)) {
        painter.fillRect(rect(), down ? t.accent.darker(115) : t.accent);
        glyph = t.accentText;
    } else if (down) {
        painter.fillRect(rect(), t.pressed);
    } else if (hover) {
        painter.fillRect(rect(), t.hover);
    }
    const QPixmap &mask = m_glyph->For(devicePixelRatioF());
    const QSizeF size = mask.deviceIndependentSize();
    const QPointF at((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(at.toPoint(), Tinted(mask, glyph));
}

CaptionBar::CaptionBar(QWidget *window, std::shared_ptr<const SkinTheme> theme, TSkinOptions options)
    : QWidget(window), m_window(window), m_theme(std::move(theme))
{
    setObjectName(QStringLiteral("CaptionBar"));
    // Placed by the frame, not by the alignment of the window's controls.
    setProperty("Align", QStringLiteral("alCustom"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    const bool hints = options.testFlag(xoCaptionButtonHint);
    auto button = [&](const SkinTheme::Picture *glyph, bool closes, const QString &name,
                      const QString &text) {
        auto *b = new CaptionButton(glyph, closes, m_theme, this);
        b->setObjectName(name);
        b->setAccessibleName(text);
        if (hints)
            b->setToolTip(text);
        return b;
    };
    if (window->windowFlags() & Qt::WindowMinimizeButtonHint) {
        m_minimise = button(&m_theme->minimise, false, QStringLiteral("MinimiseButton"),
                            QStringLiteral("最小化"));
        connect(m_minimise, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    }
    m_close = button(&m_theme->close, true, QStringLiteral("CloseButton"), QStringLiteral("关闭"));
    connect(m_close, &QAbstractButton::clicked, window, &QWidget::close);

    m_menu = new SystemMenu(window);
    // A pop-up is a window of its own and inherits no font: give it the window's.
    m_menu->setFont(window->font());
    connect(m_menu->Move, &QAction::triggered, this, &CaptionBar::StartKeyboardMove);
    auto *menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    connect(menuKey, &QShortcut::activated, this,
            [this] { ShowSystemMenu(mapToGlobal(QPoint(0, height()))); });
    auto *closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    connect(closeKey, &QShortcut::activated, window, &QWidget::close);

    window->installEventFilter(this);
}

QRect CaptionBar::IconRect() const
{
    const int size = m_theme->captionIconSize;
    return {m_theme->captionPadding, (height() - size) / 2, size, size};
}

void CaptionBar::ShowSystemMenu(const QPoint &globalPos)
{
    m_menu->UpdateEntries();
    m_menu->popup(globalPos);
}

bool CaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
            update();
            if (m_minimise)
                m_minimise->update();
            m_close->update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionBar::resizeEvent(QResizeEvent *)
{
    const int w = m_theme->captionButtonWidth;
    int right = width();
    m_close->setGeometry(right - w, 0, w, height());
    right -= w;
    if (m_minimise)
        m_minimise->setGeometry(right - w, 0, w, height());
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    const SkinTheme &t = *m_theme;
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), t.paperTile.For(devicePixelRatioF()));
    painter.setPen(t.line);
    painter.drawLine(0, height() - 1, width(), height() - 1);

    const QRect icon = IconRect();
    m_window->windowIcon().paint(&painter, icon);

    painter.setFont(TitleFont());
    painter.setPen(m_window->isActiveWindow() ? t.ink : t.inkSoft);
    const QRect text = TitleRect();
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight,
                                                      text.width()));
}

QFont CaptionBar::TitleFont() const
{
    QFont font = m_window->font();
    font.setPixelSize(m_theme->captionFontSize);
    return font;
}

QRect CaptionBar::TitleRect() const
{
    const int padding = m_theme->captionPadding;
    const int left = IconRect().right() + 1 + padding;
    const int buttons = m_close->width() + (m_minimise ? m_minimise->width() : 0);
    return {left, 0, width() - buttons - left - padding, height() - 1};
}

int CaptionBar::WidthForWholeTitle() const
{
    const int padding = m_theme->captionPadding;
    const int buttons = m_theme->captionButtonWidth * (m_minimise ? 2 : 1);
    const qreal title = QFontMetricsF(TitleFont()).horizontalAdvance(m_window->windowTitle());
    return IconRect().right() + 1 + padding + qCeil(title) + padding + buttons;
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (m_moveMode) {
        EndMoveMode(true);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        ShowSystemMenu(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton && IconRect().adjusted(-4, -4, 4, 4).contains(at)) {
        // From the press's own global position (see StartDrag on mapToGlobal under X11).
        ShowSystemMenu((event->globalPosition() - event->position()).toPoint() + QPoint(0, height()));
    } else if (event->button() == Qt::LeftButton) {
        StartDrag(event);
    }
}

void CaptionBar::StartDrag(QMouseEvent *event)
{
    QWindow *handle = m_window->windowHandle();
    const QPoint local = mapTo(m_window, event->position().toPoint());
    if (handle) {
        // The system move starts from where Qt believes the pointer is, in global coordinates
        // made from the window's position; under X11 that position can still be the one from
        // before the window manager placed the window. The press itself knows the truth.
        const QPoint origin = event->globalPosition().toPoint() - local;
        if (handle->position() != origin)
            handle->setPosition(origin);
    }
    if (handle && handle->startSystemMove()) {
        // On X11 the window manager takes the pointer for the move, and the release of this
        // press never reaches us: Qt would still see the button down and misroute the next
        // click. Deliver the release ourselves once this press has been handled.
        QCoreApplication::postEvent(
            handle, new QMouseEvent(QEvent::MouseButtonRelease, local, local,
                                    event->globalPosition(), Qt::LeftButton, Qt::NoButton,
                                    event->modifiers()));
        return;
    }
    // No system move (no window manager, or one that refuses): move the window ourselves.
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - m_window->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_moveMode)
        m_window->move(m_moveStartPos + global - m_moveStartPointer);
    else if (m_dragging && (event->buttons() & Qt::LeftButton))
        m_window->move(global - m_dragOffset);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void CaptionBar::StartKeyboardMove()
{
    m_moveMode = true;
    m_moveStartPos = m_window->pos();
    m_moveStartPointer = QCursor::pos();
    setMouseTracking(true);
    grabMouse(Qt::SizeAllCursor);
    grabKeyboard();
}

void CaptionBar::EndMoveMode(bool keep)
{
    if (!keep)
        m_window->move(m_moveStartPos);
    m_moveMode = false;
    setMouseTracking(false);
    releaseMouse();
    releaseKeyboard();
}

void CaptionBar::keyPressEvent(QKeyEvent *event)
{
    if (!m_moveMode)
        return QWidget::keyPressEvent(event);
    constexpr int step = 8;
    switch (event->key()) {
    case Qt::Key_Left: m_window->move(m_window->pos() + QPoint(-step, 0)); break;
    case Qt::Key_Right: m_window->move(m_window->pos() + QPoint(step, 0)); break;
    case Qt::Key_Up: m_window->move(m_window->pos() + QPoint(0, -step)); break;
    case Qt::Key_Down: m_window->move(m_window->pos() + QPoint(0, step)); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: EndMoveMode(true); break;
    case Qt::Key_Escape: EndMoveMode(false); break;
    default: break;
    }
}

} // namespace skin
