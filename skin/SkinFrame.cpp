// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "SkinFrame.h"

#include "CaptionBar.h"
#include "Form.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QPainter>
#include <QWindow>

namespace skin {

namespace {

// Paints the border round the client area and keeps the caption bar at the top.
class FramePainter : public QObject
{
public:
    FramePainter(QWidget *window, std::shared_ptr<const SkinTheme> theme, CaptionBar *caption)
        : QObject(window), m_window(window), m_theme(std::move(theme)), m_caption(caption)
    {
        window->installEventFilter(this);
        Place();
        // A window that sizes itself by its layout (a message box) is kept wide enough for
        // its whole caption; a form keeps the size of its definition.
        if (!qobject_cast<platform::TForm *>(window) && window->layout()) {
            m_titleRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            // In a grid, a row of its own across every column, so that no column of the
            // window's own content is widened.
            if (auto *grid = qobject_cast<QGridLayout *>(window->layout()))
                grid->addItem(m_titleRoom, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
            else
                window->layout()->addItem(m_titleRoom);
            KeepTitleRoom();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Paint)
            Paint();
        else if (event->type() == QEvent::Resize)
            Place();
        else if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange)
            KeepTitleRoom();
        return false;
    }

private:
    void Place()
    {
        const int b = m_theme->border;
        m_caption->setGeometry(b, b, m_window->width() - 2 * b, m_theme->captionHeight);
    }

    void KeepTitleRoom()
    {
        if (!m_titleRoom)
            return;
        const QMargins layoutMargins = m_window->layout()->contentsMargins();
        const int width = m_caption->WidthForWholeTitle() - layoutMargins.left() -
                          layoutMargins.right();
        m_titleRoom->changeSize(qMax(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_window->layout()->invalidate();
    }

    void Paint()
    {
        const int b = m_theme->border;
        if (b == 0)
            return;
        QPainter painter(m_window);
        const QRect all = m_window->rect();
        const QRegion ring = QRegion(all) - QRegion(all.adjusted(b, b, -b, -b));
        painter.setClipRegion(ring);
        painter.fillRect(all, m_theme->paperDeep);
        painter.setPen(m_theme->frame);
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }

    QWidget *m_window;
    std::shared_ptr<const SkinTheme> m_theme;
    CaptionBar *m_caption;
    QSpacerItem *m_titleRoom = nullptr;
};

void MakeFrameless(QWidget *window)
{
    // overrideWindowFlags, not setWindowFlags: Qt drops the frameless hint from a window that
    // customises its buttons (a fixed window with minimise and close only), and a window that
    // already has its native window (a dialog being shown) would be recreated.
    const Qt::WindowFlags flags = window->windowFlags() | Qt::FramelessWindowHint;
    window->overrideWindowFlags(flags);
    if (window->testAttribute(Qt::WA_WState_Created) && window->windowHandle())
        window->windowHandle()->setFlags(flags);
}

void Frame(QWidget *window, const std::shared_ptr<const SkinTheme> &theme, TSkinOptions options)
{
    if (CaptionBarOf(window))
        return;
    auto *caption = new CaptionBar(window, theme, options);
    if (window->testAttribute(Qt::WA_SetStyle)) {
        // A skin of this window only: its frame's parts take the window's style too.
        caption->setStyle(window->style());
        caption->Menu()->setStyle(window->style());
    }
    new FramePainter(window, theme, caption);
    const int b = theme->border;
    const QMargins margins(b, b + theme->captionHeight, b, b);
    if (auto *form = qobject_cast<platform::TForm *>(window))
        form->SetFrameMargins(margins);
    else
        window->setContentsMargins(margins);
    caption->show();
}

} // namespace

CaptionBar *CaptionBarOf(const QWidget *window)
{
    return window->findChild<CaptionBar *>(QString(), Qt::FindDirectChildrenOnly);
}

void AttachSkinFrame(QWidget *window, std::shared_ptr<const SkinTheme> theme, TSkinOptions options)
{
    if (!window || !window->isWindow() || CaptionBarOf(window) ||
        window->property("skin_FramePending").toBool())
        return;
    MakeFrameless(window);
    auto *form = qobject_cast<platform::TForm *>(window);
    if (form && !form->IsDefinitionFinished()) {
        // The client area's size and the controls' places are known only once the definition
        // has been applied.
        window->setProperty("skin_FramePending", true);
        QObject::connect(form, &platform::TForm::DefinitionFinished, form, [form, theme, options] {
            form->setProperty("skin_FramePending", QVariant());
            Frame(form, theme, options);
        }, Qt::SingleShotConnection);
        return;
    }
    Frame(window, theme, options);
}

} // namespace skin
