// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "SkinStyle.h"

#include "Align.h"
#include "Form.h"
#include "SkinFrame.h"

#include <QDialog>
#include <QDynamicPropertyChangeEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace skin {

namespace {

// Set on a widget whose palette the skin chose, so that unpolish can give it back.
constexpr const char *kOwnPalette = "skin_Palette";
constexpr const char *kOwnFill = "skin_Fill";
constexpr const char *kOwnFont = "skin_Font";

// The layer's own classes; other classes come from the Skin3rd list.
const QHash<QString, QString> &LayerKinds()
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("platform::TButton"), QStringLiteral("button")},
        {QStringLiteral("platform::TEdit"), QStringLiteral("edit")},
        {QStringLiteral("platform::TMemo"), QStringLiteral("memo")},
        {QStringLiteral("platform::TListBox"), QStringLiteral("listbox")},
        {QStringLiteral("platform::TGroupBox"), QStringLiteral("groupbox")},
        {QStringLiteral("platform::TStatusBar"), QStringLiteral("statusbar")},
        {QStringLiteral("platform::TPageControl"), QStringLiteral("tab")},
        {QStringLiteral("platform::ButtonTabBar"), QStringLiteral("tab")},
        {QStringLiteral("platform::TLabel"), QStringLiteral("label")},
        {QStringLiteral("platform::TImage"), QStringLiteral("image")},
        {QStringLiteral("platform::TForm"), QStringLiteral("form")},
        {QStringLiteral("skin::CaptionBar"), QStringLiteral("caption")},
        {QStringLiteral("skin::SystemMenu"), QStringLiteral("systemmenu")},
    };
    return kinds;
}

SkinControl SwitchOf(const QString &kind)
{
    static const QHash<QString, SkinControl> switches{
        {QStringLiteral("button"), xcButton},
        {QStringLiteral("bitbtn"), xcBitBtn},
        {QStringLiteral("speedbutton"), xcSpeedButton},
        {QStringLiteral("checkbox"), xcCheckBox},
        {QStringLiteral("radiobutton"), xcRadioButton},
        {QStringLiteral("combobox"), xcCombo},
        {QStringLiteral("edit"), xcEdit},
        {QStringLiteral("memo"), xcEdit},
        {QStringLiteral("spinedit"), xcSpin},
        {QStringLiteral("progressbar"), xcProgress},
        {QStringLiteral("trackbar"), xcTrackBar},
        {QStringLiteral("scrollbar"), xcScrollbar},
        {QStringLiteral("groupbox"), xcGroupBox},
        {QStringLiteral("panel"), xcPanel},
        {QStringLiteral("statusbar"), xcStatusBar},
        {QStringLiteral("tab"), xcTab},
        {QStringLiteral("toolbar"), xcToolbar},
        {QStringLiteral("controlbar"), xcControlbar},
        {QStringLiteral("mainmenu"), xcMainMenu},
        {QStringLiteral("popupmenu"), xcPopupMenu},
        {QStringLiteral("systemmenu"), xcSystemMenu},
    };
    return switches.value(kind, SkinControl(0));
}

// The control a widget belongs to: itself when it carries a tag (every control of a window
// definition does), else the nearest control above it, for the parts a control makes for
// itself (a memo's viewport and scroll bars, a status bar's panels). Null for a widget outside
// any control (a message box's buttons).
const QWidget *OwnerOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property("Tag").isValid())
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool IsEditKind(const QString &kind)
{
    return kind == QLatin1String("edit") || kind == QLatin1String("memo") ||
           kind == QLatin1String("listbox");
}

} // namespace

SkinStyle::SkinStyle(std::shared_ptr<const SkinTheme> theme, TSkinControls controls,
                     TSkinOptions options, int disableTag, const QStringList &skin3rd,
                     const QPalette &platformPalette, bool frameWindows)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_theme(std::move(theme)),
      m_controls(controls), m_options(options), m_disableTag(disableTag),
      m_palette(m_theme->Palette()), m_platformPalette(platformPalette),
      m_frameWindows(frameWindows)
{
    setObjectName(QStringLiteral("MorvastiSkin"));
    // The application's palette resolves nothing of its own, and a widget given such a palette
    // would go on inheriting; every colour of these two is meant.
    m_palette.setResolveMask(~QPalette::ResolveMask(0));
    m_platformPalette.setResolveMask(~QPalette::ResolveMask(0));
    for (const QString &line : skin3rd) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            m_classKinds.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed().toLower());
    }
}

QString SkinStyle::KindOf(const QWidget *widget) const
{
    for (const QMetaObject *m = widget->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        if (auto it = LayerKinds().constFind(name); it != LayerKinds().constEnd())
            return *it;
        if (auto it = m_classKinds.constFind(name); it != m_classKinds.constEnd())
            return *it;
    }
    return {};
}

bool SkinStyle::Skins(const QWidget *widget) const
{
    if (!widget)
        return true;
    const QWidget *owner = OwnerOf(widget);
    if (owner && platform::TagOf(owner) == m_disableTag)
        return false;
    if (const SkinControl kind = SwitchOf(KindOf(widget)))
        return m_controls.testFlag(kind);
    // A part without a switch of its own (a status bar's panel) goes with its control.
    if (owner && owner != widget)
        if (const SkinControl kind = SwitchOf(KindOf(owner)))
            return m_controls.testFlag(kind);
    return true;
}

QPalette SkinStyle::standardPalette() const
{
    return m_palette;
}

bool SkinStyle::eventFilter(QObject *watched, QEvent *event)
{
    // A definition sets a control's tag after creating it, and a control may be polished in
    // between: a new tag decides afresh for the control and its parts.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "Tag") {
        auto *control = static_cast<QWidget *>(watched);
        QList<QWidget *> widgets = control->findChildren<QWidget *>();
        widgets.prepend(control);
        for (QWidget *w : widgets) {
            if (w->style() != this || !w->testAttribute(Qt::WA_WState_Polished))
                continue;
            unpolish(w);
            polish(w);
            w->update();
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

void SkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    if (!Skins(widget)) {
        widget->setPalette(m_platformPalette);
        widget->setProperty(kOwnPalette, true);
        return;
    }
    bool ownPalette = false;
    QPalette palette = m_palette;
    // Below a control that keeps the platform's look the inherited palette is the platform's.
    for (const QWidget *up = widget->parentWidget(); up && !ownPalette; up = up->parentWidget()) {
        ownPalette = up->property(kOwnPalette).toBool() && !Skins(up);
        if (up->isWindow())
            break;
    }
    // A control that blanks its selection while it lacks focus (a memo) keeps doing so in the
    // skin's colours.
    const QPalette &own = widget->palette();
    if (own.color(QPalette::Inactive, QPalette::Highlight) ==
            m_platformPalette.color(QPalette::Inactive, QPalette::Base) &&
        own.color(QPalette::Inactive, QPalette::Highlight) !=
            m_palette.color(QPalette::Inactive, QPalette::Highlight)) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         m_palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         m_palette.color(QPalette::Inactive, QPalette::Text));
        ownPalette = true;
    }
    if (qobject_cast<QMenu *>(widget) && m_menuFont) {
        widget->setFont(*m_menuFont);
        widget->setProperty(kOwnFont, true);
    }
    if (qobject_cast<QStatusBar *>(widget)) {
        palette.setColor(QPalette::Window, m_theme->paperDeep);
        palette.setColor(QPalette::WindowText, m_theme->inkSoft);
        widget->setAutoFillBackground(true);
        widget->setProperty(kOwnFill, true);
        ownPalette = true;
    }
    if (ownPalette) {
        widget->setPalette(palette);
        widget->setProperty(kOwnPalette, true);
    }
    if (m_frameWindows && widget->isWindow() &&
        (qobject_cast<QDialog *>(widget) || qobject_cast<platform::TForm *>(widget)))
        AttachSkinFrame(widget, m_theme, m_options);
}

void SkinStyle::unpolish(QWidget *widget)
{
    if (widget->property(kOwnPalette).toBool()) {
        widget->setPalette(QPalette());
        widget->setProperty(kOwnPalette, QVariant());
    }
    if (widget->property(kOwnFont).toBool()) {
        widget->setFont(QFont());
        widget->setProperty(kOwnFont, QVariant());
    }
    if (widget->property(kOwnFill).toBool()) {
        widget->setAutoFillBackground(false);
        widget->setProperty(kOwnFill, QVariant());
    }
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

void SkinStyle::DrawButtonPanel(const QStyleOption *option, QPainter *painter, bool tab) const
{
    const SkinTheme &t = *m_theme;
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool down = (option->state & State_Sunken) || on;
    const bool hover = enabled && (option->state & State_MouseOver);
    const bool focus = option->state & State_HasFocus;

    QColor fill = tab ? t.paperDeep : t.field;
    if (tab && on)
        fill = t.field;
    else if (down)
        fill = t.pressed;
    else if (hover)
        fill = t.hover;
    QColor border = enabled ? t.line : t.line.lighter(110);
    if (enabled && (focus || (!tab && hover)))
        border = focus ? t.accent : t.frame;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(r, t.radius, t.radius);
    if (tab && on) {
        // The current page's button: a short cinnabar stroke along its foot.
        const QRectF mark(r.left() + 6, r.bottom() - 2.5, r.width() - 12, 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(t.accent);
        painter->drawRect(mark);
    }
    painter->restore();
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const
{
    if (!Skins(widget))
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const SkinTheme &t = *m_theme;
    const QString kind = widget ? KindOf(widget) : QString();
    switch (element) {
    case PE_PanelButtonCommand:
        if (kind == QLatin1String("button") || kind == QLatin1String("tab") ||
            kind == QLatin1String("bitbtn") || kind.isEmpty()) {
            DrawButtonPanel(option, painter, kind == QLatin1String("tab"));
            return;
        }
        break;
    case PE_FrameFocusRect:
        // Buttons and button tabs show focus in their border.
        if (kind == QLatin1String("button") || kind == QLatin1String("tab"))
            return;
        break;
    case PE_FrameGroupBox: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(t.line, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), t.radius + 1,
                                 t.radius + 1);
        painter->restore();
        return;
    }
    case PE_Frame:
    case PE_FrameLineEdit:
        if (IsEditKind(kind)) {
            const bool focus = (option->state & State_HasFocus) && kind != QLatin1String("listbox");
            painter->save();
            painter->setPen(QPen(focus ? t.accent.lighter(130) : t.line, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        }
        break;
    case PE_PanelLineEdit:
        if (IsEditKind(kind)) {
            painter->fillRect(option->rect.adjusted(1, 1, -1, -1), option->palette.base());
            drawPrimitive(PE_FrameLineEdit, option, painter, widget);
            return;
        }
        break;
    case PE_FrameStatusBarItem:
        if (widget && widget->parentWidget()) {
            // One quiet rule along the top of the bar instead of sunken panels.
            painter->save();
            painter->setPen(t.line);
            painter->drawLine(0, 0, widget->parentWidget()->width(), 0);
            painter->restore();
            return;
        }
        break;
    case PE_PanelMenu:
        painter->fillRect(option->rect, t.field);
        return;
    case PE_FrameMenu:
        painter->save();
        painter->setPen(t.frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (Skins(widget) && element == CE_PushButtonLabel && widget &&
        KindOf(widget) == QLatin1String("tab") && (option->state & State_On)) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            QStyleOptionButton current = *button;
            current.palette.setColor(QPalette::ButtonText, m_theme->accent);
            current.state &= ~State_Sunken; // the label of the current page does not shift
            return QProxyStyle::drawControl(element, &current, painter, widget);
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::DrawScrollBar(const QStyleOptionComplex *option, QPainter *painter,
                              const QWidget *widget) const
{
    const SkinTheme &t = *m_theme;
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const bool enabled = option->state & State_Enabled;
    painter->save();
    painter->fillRect(option->rect, t.scrollGroove);
    painter->setPen(t.line);
    if (horizontal)
        painter->drawLine(option->rect.topLeft(), option->rect.topRight());
    else
        painter->drawLine(option->rect.topLeft(), option->rect.bottomLeft());

    painter->setRenderHint(QPainter::Antialiasing);
    const QRect slider = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    if (enabled && slider.isValid() && bar->minimum != bar->maximum) {
        const bool active = option->activeSubControls & SC_ScrollBarSlider;
        QColor colour = t.scrollHandle;
        if (active && (option->state & State_Sunken))
            colour = t.inkSoft;
        else if (active && (option->state & State_MouseOver))
            colour = t.scrollHandleHover;
        const QRectF handle = horizontal ? QRectF(slider).adjusted(1, 3.5, -1, -2.5)
                                         : QRectF(slider).adjusted(3.5, 1, -2.5, -1);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        const qreal round = (horizontal ? handle.height() : handle.width()) / 2;
        painter->drawRoundedRect(handle, round, round);
    }
    // The arrows: small ink chevrons, shaded while pressed.
    for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect r = subControlRect(CC_ScrollBar, option, part, widget);
        if (!r.isValid())
            continue;
        if ((option->activeSubControls & part) && (option->state & State_Sunken))
            painter->fillRect(r.adjusted(horizontal ? 0 : 1, horizontal ? 1 : 0, 0, 0), t.pressed);
        const QPointF c = QRectF(r).center() + QPointF(horizontal ? 0 : 0.5, horizontal ? 0.5 : 0);
        const qreal s = 3;
        QPolygonF arrow;
        const bool towardsStart = part == SC_ScrollBarSubLine;
        if (horizontal)
            arrow << c + QPointF(towardsStart ? s / 2 : -s / 2, -s)
                  << c + QPointF(towardsStart ? -s / 2 : s / 2, 0)
                  << c + QPointF(towardsStart ? s / 2 : -s / 2, s);
        else
            arrow << c + QPointF(-s, towardsStart ? s / 2 : -s / 2)
                  << c + QPointF(0, towardsStart ? -s / 2 : s / 2)
                  << c + QPointF(s, towardsStart ? s / 2 : -s / 2);
        painter->setPen(QPen(enabled ? t.inkSoft : t.disabledText, 1.3, Qt::SolidLine,
                             Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(arrow);
    }
    painter->restore();
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ScrollBar && Skins(widget) &&
        qstyleoption_cast<const QStyleOptionSlider *>(option))
        return DrawScrollBar(option, painter, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace skin
