// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Traditional.h"

namespace platform {

const ScriptConverter &ScriptConverter::Instance()
{
    static const std::unique_ptr<ScriptConverter> converter = Make();
    return *converter;
}

} // namespace platform
