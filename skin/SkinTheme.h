// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include <optional>

namespace skin {

// The look that a skin stream describes: colours, metrics in logical pixels and pictures at
// 1x and 2x. The stream is text, written by scripts/content/make-skin.sh:
//
//   Morvasti skin 1
//   colour NAME #rrggbb
//   metric NAME INTEGER
//   picture NAME SCALE BASE64-PNG      (SCALE 1 or 2; the 2x picture twice the 1x size)
//   sha256 HEX                         (of every byte above this line)
//
// Read accepts a stream only when it is whole: right header and checksum, every colour, metric
// and picture present and valid (a 1x picture decoded at its size; a 2x picture a PNG whose
// header gives its size, decoded when a screen first needs it). Anything else is damaged data,
// and the caller keeps the platform's look.
struct SkinTheme
{
    struct Picture
    {
        QPixmap normal; // 1x
        // The 2x picture as the stream holds it, a PNG whose format and size Read has checked;
        // it is decoded on first use, so that a window on an ordinary screen never decodes it.
        QByteArray largePng;
        // The picture for a device pixel ratio: the 2x one (device pixel ratio 2) above 1.
        const QPixmap &For(qreal devicePixelRatio) const
        {
            return devicePixelRatio > 1.0 ? Large() : normal;
        }
        const QPixmap &Large() const;

    private:
        mutable QPixmap m_large;
        mutable bool m_largeDecoded = false;
    };

    QColor paper, paperDeep, field, ink, inkSoft, line, frame, accent, accentText, hover, pressed,
        disabledText, scrollGroove, scrollHandle, scrollHandleHover;
    int border = 0, captionHeight = 0, captionButtonWidth = 0, captionFontSize = 0,
        captionIconSize = 0, captionPadding = 0, radius = 0;
    Picture minimise, close, paperTile;

    static std::optional<SkinTheme> Read(const QByteArray &stream, QString *error = nullptr);

    // The colours as a palette for every widget the skin draws.
    QPalette Palette() const;
};

} // namespace skin
