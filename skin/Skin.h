// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The window skin.
//
// This folder owns the program's own look, built on the platform layer and never included by it:
// the skin component TSkinData that the window definition holds (this header) with its typed
// settings (SkinSettings), the skin data format and its pictures (SkinTheme), the proxy style
// over Fusion that draws the controls (SkinStyle), and the frame with its caption bar, caption
// buttons and system menu that replaces the platform's window frame (SkinFrame, CaptionBar).
// The window unit (ui/Unit1) includes it beside the layer; the layer knows nothing of it.
#pragma once

#include "SkinSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace skin {

class TSkinData;

// The skin component of a window. The window definition stores its settings; once the window
// has been built from it, Load turns them into typed values and the skin acts on them at once:
// with Active and sfMainform the skin's style (SkinStyle) becomes the application's, so every
// window of the program is skinned, message boxes included; the other form types skin only the
// window that holds the component. The holding window gets the skin's frame (SkinFrame,
// CaptionBar). Skin data that cannot be read leaves the platform's look, and nothing else
// changes.
class TSkinData : public QWidget
{
    Q_OBJECT
public:
    explicit TSkinData(QWidget *parent = nullptr);

    bool Active = false;
    SkinFormType SkinFormtype = SkinFormType::sfMainform;
    TSkinControls SkinControls;
    TSkinOptions Options;
    int DisableTag = 99;
    bool MenuUpdate = true;
    bool MenuMerge = false;
    QStringList Skin3rd;
    QByteArray SkinStream;
    QString SkinStore;
    QString Version;

    // Reads the settings stored by the window definition; returns false when one of them names
    // an unknown value.
    bool Load();

    // For tests and benchmarks only: runs on every component after its stored settings are read
    // and before the skin acts on them, so that a test can build the window with other settings
    // (Active false, damaged skin data). The program never sets it; an empty hook clears it.
    using SettingsHook = std::function<void(TSkinData &)>;
    static void SetSettingsHookForTesting(SettingsHook hook);

    static bool ParseControls(const QString &text, TSkinControls *out);
    static bool ParseOptions(const QString &text, TSkinOptions *out);
    static bool ParseFormType(const QString &text, SkinFormType *out);

private:
    void Activate();
};

} // namespace skin
