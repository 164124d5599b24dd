// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Recitation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QWidget;

// 简/繁 in 背诵: the verse, the names and the cards shown in traditional characters, or as they
// are. What is checked stays the simplified verse; an answer typed in either script is read as
// simplified before it is checked (TypedReader).
class RecitationScript
{
public:
    bool Traditional() const { return m_traditional; }
    void SetTraditional(bool traditional) { m_traditional = traditional; }

    QString Shown(const QString &text) const;
    QStringList Shown(const QStringList &texts) const;
    // The marks of a check with the verse's characters as shown: the marks follow the verse's
    // characters in order, and the shown halves have them at the same places.
    morvasti::RecitationResult Shown(const morvasti::RecitationResult &result, const QStringList &halves) const;
    // The cards in the script shown: their ids are made from the simplified entries, so they stay.
    std::string Cards(const std::string &cards) const;

    static std::function<std::u16string(std::u16string_view)> TypedReader();
    // The window's 简/繁 (Ctrl+T), a checkable action of the window.
    static QAction *MakeAction(QWidget *window);

private:
    bool m_traditional = false;
};
