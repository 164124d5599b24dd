// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The Windows converter: OpenCC's tables compiled in at build time (core/OpenCcTables.h), read at
// the first conversion.
#include "Traditional.h"

#include "CarriedTexts.h"
#include "OpenCcTables.h"
#include "Strings.h"

namespace platform {

namespace {

class TableScriptConverter final : public ScriptConverter
{
public:
    TableScriptConverter() : m_table(morvasti::OpenCcTables(), morvasti::TraditionalWordsText()) {}

    bool IsAvailable() const override { return true; }
    QString ToTraditional(const QString &text) const override { return ToQString(m_table.ToTraditional(View(text))); }
    QString ToSimplified(const QString &text) const override { return ToQString(m_table.ToSimplified(View(text))); }

private:
    morvasti::TableConverter m_table;
};

} // namespace

std::unique_ptr<ScriptConverter> ScriptConverter::Make()
{
    return std::make_unique<TableScriptConverter>();
}

} // namespace platform
