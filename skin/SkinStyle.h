// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "SkinSettings.h"
#include "SkinTheme.h"

#include <QFont>
#include <QHash>
#include <QProxyStyle>

#include <memory>
#include <optional>

namespace skin {

// The skin's style: Fusion, with the skin's palette and its own drawing of buttons, button tabs,
// group boxes, edit frames, scroll bars, the status bar and menus. Each widget is checked on its
// own: a widget whose kind is switched off in SkinControls, or whose control carries the
// DisableTag, keeps the platform's look (Fusion with the palette the application had before
// the skin came). A widget's kind comes from its class: the layer's own classes are known here,
// other classes are looked up, most derived first, in the Skin3rd list ("Class=kind"). Kinds
// that no SkinControls member names (labels, lists, the window itself) follow the skin.
// The parts a control makes for itself (a memo's scroll bars, the page control's buttons)
// carry no tag of their own and belong to that control.
class SkinStyle : public QProxyStyle
{
    Q_OBJECT
public:
    SkinStyle(std::shared_ptr<const SkinTheme> theme, TSkinControls controls,
              TSkinOptions options, int disableTag, const QStringList &skin3rd,
              const QPalette &platformPalette, bool frameWindows);

    // Whether the skin draws this widget (false: the platform's look).
    bool Skins(const QWidget *widget) const;
    const SkinTheme &Theme() const { return *m_theme; }
    // The font of every pop-up menu the style skins: a menu is a window of its own and would
    // otherwise take the application's font (a Latin face) instead of the window's.
    void SetMenuFont(const QFont &font) { m_menuFont = font; }
    const std::optional<QFont> &MenuFont() const { return m_menuFont; }

    QPalette standardPalette() const override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString KindOf(const QWidget *widget) const;
    void DrawButtonPanel(const QStyleOption *option, QPainter *painter, bool tab) const;
    void DrawScrollBar(const QStyleOptionComplex *option, QPainter *painter,
                       const QWidget *widget) const;

    std::shared_ptr<const SkinTheme> m_theme;
    TSkinControls m_controls;
    TSkinOptions m_options;
    int m_disableTag;
    QHash<QString, QString> m_classKinds;
    QPalette m_palette;
    QPalette m_platformPalette;
    bool m_frameWindows;
    std::optional<QFont> m_menuFont;
};

} // namespace skin
