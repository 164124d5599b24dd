// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "SystemCalls.h"

#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QScrollBar>
#include <QUrl>

namespace platform {

long SendMessageW(HWND window, unsigned message, long wParam, long)
{
    if (message == WM_VSCROLL && wParam == SB_BOTTOM)
        if (auto *area = qobject_cast<QAbstractScrollArea *>(window))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    return 0;
}

long ShellExecuteW(HWND, const QString &, const QString &file, const QString &, const QString &,
                   int)
{
    constexpr long kNoAssociation = 31;
    const QUrl url(file, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return kNoAssociation;
    return QDesktopServices::openUrl(url) ? 42 : kNoAssociation;
}

} // namespace platform
