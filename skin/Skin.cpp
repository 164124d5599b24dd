// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Skin.h"

#include "SkinFrame.h"
#include "SkinStyle.h"
#include "SkinTheme.h"

#include <QApplication>
#include <QFile>
#include <QVariant>

#include <utility>

namespace skin {

namespace {

template <class Flags, std::size_t N>
bool ParseSet(const QString &text, const std::pair<const char *, unsigned> (&names)[N], Flags *out)
{
    Flags flags;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        bool known = false;
        for (const auto &[member, bit] : names) {
            if (name == QLatin1String(member)) {
                flags |= static_cast<typename Flags::enum_type>(bit);
                known = true;
            }
        }
        if (!known)
            return false;
    }
    *out = flags;
    return true;
}

constexpr std::pair<const char *, unsigned> kControlNames[] = {
    {"xcMainMenu", xcMainMenu},     {"xcPopupMenu", xcPopupMenu},   {"xcToolbar", xcToolbar},
    {"xcControlbar", xcControlbar}, {"xcCombo", xcCombo},           {"xcCheckBox", xcCheckBox},
    {"xcRadioButton", xcRadioButton}, {"xcProgress", xcProgress},   {"xcScrollbar", xcScrollbar},
    {"xcEdit", xcEdit},             {"xcButton", xcButton},         {"xcBitBtn", xcBitBtn},
    {"xcSpeedButton", xcSpeedButton}, {"xcSpin", xcSpin},           {"xcPanel", xcPanel},
    {"xcGroupBox", xcGroupBox},     {"xcStatusBar", xcStatusBar},   {"xcTab", xcTab},
    {"xcTrackBar", xcTrackBar},     {"xcSystemMenu", xcSystemMenu}, {"xcMenuItem", xcMenuItem},
    {"xcFastReport", xcFastReport},
};

constexpr std::pair<const char *, unsigned> kOptionNames[] = {
    {"xoPreview", xoPreview},
    {"xoMDIScrollbar", xoMDIScrollbar},
    {"xoToolbarBK", xoToolbarBK},
    {"xoCaptionButtonHint", xoCaptionButtonHint},
    {"xoMenuMerge", xoMenuMerge},
    {"xoTransparent", xoTransparent},
    {"xoParentBackGround", xoParentBackGround},
    {"xoNoFocusRect", xoNoFocusRect},
    {"xoToolbarButton", xoToolbarButton},
    {"xoMDIChildBorder", xoMDIChildBorder},
    {"xoMenuBG", xoMenuBG},
    {"xoFormScrollbar", xoFormScrollbar},
};

TSkinData::SettingsHook &Hook()
{
    static TSkinData::SettingsHook hook;
    return hook;
}

} // namespace

void TSkinData::SetSettingsHookForTesting(SettingsHook hook)
{
    Hook() = std::move(hook);
}

TSkinData::TSkinData(QWidget *parent) : QWidget(parent)
{
    setVisible(false);
}

bool TSkinData::ParseControls(const QString &text, TSkinControls *out)
{
    return ParseSet(text, kControlNames, out);
}

bool TSkinData::ParseOptions(const QString &text, TSkinOptions *out)
{
    return ParseSet(text, kOptionNames, out);
}

bool TSkinData::ParseFormType(const QString &text, SkinFormType *out)
{
    const std::pair<const char *, SkinFormType> names[] = {
        {"sfMainform", SkinFormType::sfMainform},
        {"sfOnlyThisForm", SkinFormType::sfOnlyThisForm},
        {"sfDialog", SkinFormType::sfDialog},
        {"sfDLL", SkinFormType::sfDLL},
    };
    for (const auto &[name, value] : names) {
        if (text == QLatin1String(name)) {
            *out = value;
            return true;
        }
    }
    return false;
}

bool TSkinData::Load()
{
    bool ok = ParseFormType(property("SkinFormtype").toString(), &SkinFormtype);
    ok = ParseControls(property("SkinControls").toString(), &SkinControls) && ok;
    ok = ParseOptions(property("Options").toString(), &Options) && ok;
    Active = property("Active").toBool();
    DisableTag = property("DisableTag").toInt();
    MenuUpdate = property("MenuUpdate").toBool();
    MenuMerge = property("MenuMerge").toBool();
    SkinStore = property("SkinStore").toString();
    Version = property("Version").toString();
    if (QFile list(property("Skin3rd").toString()); list.open(QIODevice::ReadOnly))
        Skin3rd = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (QFile stream(property("SkinStream").toString()); stream.open(QIODevice::ReadOnly))
        SkinStream = stream.readAll();
    if (Hook())
        Hook()(*this);
    Activate();
    return ok;
}

void TSkinData::Activate()
{
    if (!Active)
        return;
    std::optional<SkinTheme> read = SkinTheme::Read(SkinStream);
    if (!read)
        return; // damaged or missing skin data: the program keeps the platform's look
    auto theme = std::make_shared<const SkinTheme>(std::move(*read));
    QWidget *form = parentWidget() ? parentWidget()->window() : nullptr;

    if (SkinFormtype == SkinFormType::sfMainform) {
        // One application-wide skin: a later holder (another window of the same program) finds
        // it in place.
        if (!qobject_cast<SkinStyle *>(QApplication::style())) {
            auto *style = new SkinStyle(theme, SkinControls, Options, DisableTag, Skin3rd,
                                        QApplication::palette(), true);
            // The menus wear the window's font, as its system menu does.
            if (form)
                style->SetMenuFont(form->font());
            QApplication::setStyle(style);
            QApplication::setPalette(style->standardPalette());
        }
    } else if (form) {
        // Only the holding window: its controls get the style one by one (a style set on a
        // widget does not pass to its children). The style lives as long as the application.
        auto *style = new SkinStyle(theme, SkinControls, Options, DisableTag, Skin3rd,
                                    QApplication::palette(), false);
        style->setParent(qApp);
        style->SetMenuFont(form->font());
        form->setPalette(style->standardPalette());
        form->setStyle(style);
        for (QWidget *child : form->findChildren<QWidget *>())
            child->setStyle(style);
    }
    if (form)
        AttachSkinFrame(form, theme, Options);
}

} // namespace skin
