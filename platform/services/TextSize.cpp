// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "TextSize.h"

#include "Controls.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr const char *kDefinedPixels = "platform_definedPixelSize";
constexpr const char *kDefinedRow = "platform_definedItemHeight";
constexpr const char *kWheelRest = "platform_textSizeWheel";

// What a key asks of the text size: +1, -1, 0 (the definition's size) or nothing.
bool TextSizeKey(const QKeyEvent *event, int *direction)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        *direction = 1;
        return true;
    case Qt::Key_Minus:
        *direction = -1;
        return true;
    case Qt::Key_0:
        *direction = 0;
        return (mods & Qt::ShiftModifier) == 0;
    default:
        return false;
    }
}

// Watches a control and, for a scroll area, its viewport, which receives the wheel.
class TextSizeFilter : public QObject
{
public:
    TextSizeFilter(QWidget *control) : QObject(control), m_control(control) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        int direction = 0;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken before any shortcut of the window sees it.
            if (TextSizeKey(static_cast<QKeyEvent *>(event), &direction)) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            if (!TextSizeKey(static_cast<QKeyEvent *>(event), &direction))
                return false;
            ChangeTextSize(m_control, direction);
            return true;
        case QEvent::Wheel: {
            auto *wheel = static_cast<QWheelEvent *>(event);
            if (!(wheel->modifiers() & Qt::ControlModifier))
                return false;
            // A notch is 120; smooth wheels send parts of one, added up until a notch is full.
            int rest = m_control->property(kWheelRest).toInt() + wheel->angleDelta().y();
            while (rest >= 120) {
                ChangeTextSize(m_control, 1);
                rest -= 120;
            }
            while (rest <= -120) {
                ChangeTextSize(m_control, -1);
                rest += 120;
            }
            m_control->setProperty(kWheelRest, rest);
            return true;
        }
        default:
            return false;
        }
    }

private:
    QWidget *m_control;
};

void SetPixels(QWidget *control, int pixels)
{
    QFont font = control->font();
    if (font.pixelSize() == pixels)
        return;
    font.setPixelSize(pixels);
    control->setFont(font);
    if (auto *list = qobject_cast<TListBox *>(control)) {
        const int definedRow = control->property(kDefinedRow).toInt();
        const int definedPixels = control->property(kDefinedPixels).toInt();
        list->SetItemHeight(definedPixels > 0 ? static_cast<int>(std::lround(
                                                    double(definedRow) * pixels / definedPixels))
                                              : definedRow);
    }
}

} // namespace

void InstallTextSize(QWidget *control)
{
    auto *filter = new TextSizeFilter(control);
    control->installEventFilter(filter);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        area->viewport()->installEventFilter(filter);
}

int NextTextSize(int pixels, int direction)
{
    const int *first = std::begin(kTextSizes), *last = std::end(kTextSizes);
    if (direction > 0) {
        const int *up = std::upper_bound(first, last, pixels);
        return up == last ? last[-1] : *up;
    }
    if (direction < 0) {
        const int *down = std::lower_bound(first, last, pixels);
        return down == first ? *first : down[-1];
    }
    return pixels;
}

void ChangeTextSize(QWidget *control, int direction)
{
    if (!control->property(kDefinedPixels).isValid()) {
        control->setProperty(kDefinedPixels, control->font().pixelSize());
        if (auto *list = qobject_cast<TListBox *>(control))
            control->setProperty(kDefinedRow, list->ItemHeight());
    }
    const int defined = control->property(kDefinedPixels).toInt();
    const int now = control->font().pixelSize();
    if (defined <= 0 || now <= 0)
        return; // a font given in points: nothing to step
    SetPixels(control, direction == 0 ? defined : NextTextSize(now, direction));
}

} // namespace platform
