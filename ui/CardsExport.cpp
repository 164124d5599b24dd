// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CardsExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

namespace cards_export {

namespace {

QString &LastFolder()
{
    static QString folder;
    return folder;
}

// The dialog's file list in Chinese. The file system model writes sizes and dates in the
// system's locale (CLDR's words and formats: "bytes", "17 Dec"), which no translation catalogue
// reaches, and a folder's type in a word that Qt's catalogue lacks; its headers are translated,
// and a file's type follows the program's default locale, which is Chinese.
class ChineseFileList : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? QString() : chinese.formattedDataSize(files->size(source));
        case 2:
            // The folder's type is a word of Qt's that its catalogue lacks ("Folder").
            if (files->isDir(source))
                return QStringLiteral("文件夹");
            return QIdentityProxyModel::data(index, role);
        case 3:
            return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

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
    dialog.setProxyModel(new ChineseFileList(&dialog));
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
