// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "SkinTheme.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QList>

namespace skin {

namespace {

constexpr qsizetype kMaxStream = 4 * 1024 * 1024;
const QByteArray kHeader = QByteArrayLiteral("Morvasti skin 1\n");

struct ColourField
{
    const char *name;
    QColor SkinTheme::*member;
};
struct MetricField
{
    const char *name;
    int SkinTheme::*member;
    int low, high;
};
struct PictureField
{
    const char *name;
    SkinTheme::Picture SkinTheme::*member;
    int width, height; // of the 1x picture
};

const ColourField kColours[] = {
    {"paper", &SkinTheme::paper},
    {"paperDeep", &SkinTheme::paperDeep},
    {"field", &SkinTheme::field},
    {"ink", &SkinTheme::ink},
    {"inkSoft", &SkinTheme::inkSoft},
    {"line", &SkinTheme::line},
    {"frame", &SkinTheme::frame},
    {"accent", &SkinTheme::accent},
    {"accentText", &SkinTheme::accentText},
    {"hover", &SkinTheme::hover},
    {"pressed", &SkinTheme::pressed},
    {"disabledText", &SkinTheme::disabledText},
    {"scrollGroove", &SkinTheme::scrollGroove},
    {"scrollHandle", &SkinTheme::scrollHandle},
    {"scrollHandleHover", &SkinTheme::scrollHandleHover},
};

// The ranges keep a readable window: a frame cannot swallow the screen, a caption bar fits its
// buttons.
const MetricField kMetrics[] = {
    {"border", &SkinTheme::border, 0, 16},
    {"captionHeight", &SkinTheme::captionHeight, 16, 64},
    {"captionButtonWidth", &SkinTheme::captionButtonWidth, 16, 96},
    {"captionFontSize", &SkinTheme::captionFontSize, 8, 32},
    {"captionIconSize", &SkinTheme::captionIconSize, 8, 32},
    {"captionPadding", &SkinTheme::captionPadding, 0, 32},
    {"radius", &SkinTheme::radius, 0, 8},
};

const PictureField kPictures[] = {
    {"minimise", &SkinTheme::minimise, 16, 16},
    {"close", &SkinTheme::close, 16, 16},
    {"paper", &SkinTheme::paperTile, 64, 64},
};

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool ReadLine(SkinTheme &theme, const QByteArray &line, QList<QByteArray> &seen, QString *error)
{
    const QList<QByteArray> words = line.split(' ');
    const QByteArray &kind = words.value(0);
    const QString name = QString::fromLatin1(words.value(1));
    if (kind == "colour" && words.size() == 3) {
        for (const ColourField &f : kColours) {
            if (name != QLatin1String(f.name))
                continue;
            const QByteArray &value = words[2];
            const QColor colour = QColor::fromString(QLatin1String(value));
            if (value.size() != 7 || !value.startsWith('#') || !colour.isValid())
                return Fail(error, QStringLiteral("bad colour %1").arg(name));
            theme.*f.member = colour;
            seen << "colour " + words[1];
            return true;
        }
        return true; // a colour this program does not use
    }
    if (kind == "metric" && words.size() == 3) {
        for (const MetricField &f : kMetrics) {
            if (name != QLatin1String(f.name))
                continue;
            bool ok = false;
            const int value = words[2].toInt(&ok);
            if (!ok || value < f.low || value > f.high)
                return Fail(error, QStringLiteral("bad metric %1").arg(name));
            theme.*f.member = value;
            seen << "metric " + words[1];
            return true;
        }
        return true;
    }
    if (kind == "picture" && words.size() == 4) {
        for (const PictureField &f : kPictures) {
            if (name != QLatin1String(f.name))
                continue;
            const int scale = words[2] == "1" ? 1 : words[2] == "2" ? 2 : 0;
            const auto decoded = QByteArray::fromBase64Encoding(words[3],
                                                                QByteArray::AbortOnBase64DecodingErrors);
            const QSize size = QSize(f.width, f.height) * scale;
            SkinTheme::Picture &picture = theme.*f.member;
            if (scale == 1) {
                QPixmap pixmap;
                if (!decoded || !pixmap.loadFromData(*decoded, "PNG") || pixmap.size() != size)
                    return Fail(error, QStringLiteral("bad picture %1").arg(name));
                picture.normal = pixmap;
            } else {
                // Only the PNG's header is read now: its format and its size.
                QBuffer buffer;
                if (decoded)
                    buffer.setData(*decoded);
                QImageReader reader(&buffer, "PNG");
                if (scale == 0 || !decoded || !reader.canRead() || reader.size() != size)
                    return Fail(error, QStringLiteral("bad picture %1").arg(name));
                picture.largePng = *decoded;
            }
            seen << "picture " + words[1] + ' ' + words[2];
            return true;
        }
        return true;
    }
    return Fail(error, QStringLiteral("unknown line: %1").arg(QString::fromUtf8(line.left(40))));
}

} // namespace

std::optional<SkinTheme> SkinTheme::Read(const QByteArray &stream, QString *error)
{
    if (stream.size() > kMaxStream || !stream.startsWith(kHeader) || !stream.endsWith('\n')) {
        Fail(error, QStringLiteral("not a skin stream"));
        return std::nullopt;
    }
    const qsizetype lastLine = stream.lastIndexOf('\n', stream.size() - 2) + 1;
    const QByteArray body = stream.left(lastLine);
    const QByteArray seal = stream.mid(lastLine).chopped(1);
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    if (seal != "sha256 " + digest) {
        Fail(error, QStringLiteral("checksum does not match"));
        return std::nullopt;
    }

    SkinTheme theme;
    QList<QByteArray> seen;
    const QList<QByteArray> lines = body.mid(kHeader.size()).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (!ReadLine(theme, line, seen, error))
            return std::nullopt;
    }
    QList<QByteArray> required;
    for (const ColourField &f : kColours)
        required << QByteArray("colour ") + f.name;
    for (const MetricField &f : kMetrics)
        required << QByteArray("metric ") + f.name;
    for (const PictureField &f : kPictures)
        required << QByteArray("picture ") + f.name + " 1" << QByteArray("picture ") + f.name + " 2";
    for (const QByteArray &item : required) {
        if (!seen.contains(item)) {
            Fail(error, QStringLiteral("missing %1").arg(QString::fromLatin1(item)));
            return std::nullopt;
        }
    }
    return theme;
}

const QPixmap &SkinTheme::Picture::Large() const
{
    if (!m_largeDecoded) {
        m_largeDecoded = true;
        if (m_large.loadFromData(largePng, "PNG"))
            m_large.setDevicePixelRatio(2);
    }
    return m_large;
}

QPalette SkinTheme::Palette() const
{
    QPalette p(ink, paperDeep, field, frame, line, ink, field, field, paper);
    p.setColor(QPalette::Button, paperDeep);
    p.setColor(QPalette::Midlight, paperDeep.lighter(104));
    p.setColor(QPalette::Mid, line);
    p.setColor(QPalette::Shadow, frame.darker(150));
    p.setColor(QPalette::AlternateBase, paper);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, accentText);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, accent.darker(120));
    p.setColor(QPalette::ToolTipBase, field);
    p.setColor(QPalette::ToolTipText, ink);
    p.setColor(QPalette::PlaceholderText, inkSoft);
    p.setColor(QPalette::BrightText, accentText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, paper);
    p.setColor(QPalette::Disabled, QPalette::Highlight, line);
    // A pane that has lost focus keeps its selection in a quieter tone.
    p.setColor(QPalette::Inactive, QPalette::Highlight, accent.lighter(115));
    return p;
}

} // namespace skin
