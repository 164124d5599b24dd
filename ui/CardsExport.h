// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// "导出卡片…" of the recitation window: the save dialog and the writing of the cards file.
// The file is written whole or not at all (a failed write leaves what was there before). The
// folder last saved into is kept while the program runs, nowhere else.

#include <QString>

#include <string>

class QWidget;

namespace cards_export {

// The file name offered for a scope: the category's name for one category, "全部方歌" for the
// whole work, the formula's name for one formula, "错题" for the missed ones; ".txt" after it.
// Characters that no file name may hold become "_".
QString SuggestedName(const QString &scopeName);

// The folder the dialog opens in: the last one saved into while the program runs, else the home
// folder.
QString StartFolder();

// Asks for a file name (a save dialog of Qt's own, in Chinese) and writes bytes there. Gives the
// path written, or an empty text when the reader cancelled; error tells why nothing was written.
QString Save(QWidget *owner, const QString &suggestedName, const std::string &bytes, QString *error);

// Writes bytes to path through a file saved whole or not at all.
bool WriteWhole(const QString &path, const std::string &bytes);

} // namespace cards_export
