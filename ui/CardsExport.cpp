// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CardsExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace cards_export {

namespace {

QString &LastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString SuggestedName(const QString &scopeName)
{
    QString name = scopeName.trimmed();
    for (QChar &c : name)
        if (c < QChar(0x20) || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("方歌卡片");
    return name + QStringLiteral(".txt");
}

QString StartFolder()
{
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir())
        return LastFolder();
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

bool WriteWhole(const QString &path, const std::string &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString Save(QWidget *owner, const QString &suggestedName, const std::string &bytes, QString *error)
{
    QFileDialog dialog(owner, QStringLiteral("导出卡片"));
    dialog.setObjectName(QStringLiteral("RecitationExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("制表符分隔的文本 (*.txt *.tsv)"), QStringLiteral("所有文件 (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("位置："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setDirectory(StartFolder());
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    if (!WriteWhole(path, bytes)) {
        if (error)
            *error = QStringLiteral("没能写入 %1").arg(QDir::toNativeSeparators(path));
        return QString();
    }
    LastFolder() = QFileInfo(path).absolutePath();
    return path;
}

} // namespace cards_export
