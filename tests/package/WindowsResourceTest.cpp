// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The Windows resources: resources/windows/app.rc compiled by MinGW's windres, then the compiled
// .res read back entry by entry. The reader of the .res format below follows the documented
// layout (RESOURCEHEADER entries; VS_VERSIONINFO blocks of length, value length, type, key).
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>

namespace {

constexpr quint16 kIcon = 3;
constexpr quint16 kGroupIcon = 14;
constexpr quint16 kVersion = 16;
constexpr quint16 kManifest = 24;

struct Resource
{
    quint16 type = 0; // numeric types only; named ones are kept with type 0
    quint16 id = 0;
    quint16 language = 0;
    QByteArray data;
};

quint16 Word(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

quint32 Dword(const QByteArray &b, qsizetype at)
{
    return quint32(Word(b, at)) | quint32(Word(b, at + 2)) << 16;
}

qsizetype Align4(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

// A type or name field: 0xFFFF and a number, or a zero-terminated UTF-16 string.
std::optional<quint16> ReadId(const QByteArray &b, qsizetype &at, qsizetype end)
{
    if (at + 2 > end)
        return std::nullopt;
    if (Word(b, at) == 0xFFFF) {
        if (at + 4 > end)
            return std::nullopt;
        const quint16 id = Word(b, at + 2);
        at += 4;
        return id;
    }
    while (at + 2 <= end && Word(b, at) != 0)
        at += 2;
    if (at + 2 > end)
        return std::nullopt;
    at += 2;
    return quint16(0);
}

// All entries of a .res file, or nothing when its structure does not hold together.
std::optional<QList<Resource>> ReadRes(const QByteArray &b)
{
    QList<Resource> out;
    qsizetype at = 0;
    while (at < b.size()) {
        if (at + 8 > b.size())
            return std::nullopt;
        const quint32 dataSize = Dword(b, at);
        const quint32 headerSize = Dword(b, at + 4);
        const qsizetype headerEnd = at + qsizetype(headerSize);
        if (headerSize < 32 || headerEnd > b.size() || headerEnd + qsizetype(dataSize) > b.size())
            return std::nullopt;
        qsizetype p = at + 8;
        const auto type = ReadId(b, p, headerEnd);
        const auto id = ReadId(b, p, headerEnd);
        if (!type || !id)
            return std::nullopt;
        p = Align4(p);
        if (p + 16 > headerEnd)
            return std::nullopt;
        Resource r;
        r.type = *type;
        r.id = *id;
        r.language = Word(b, p + 6);
        r.data = b.mid(headerEnd, dataSize);
        // The file opens with an empty entry that only marks the format.
        if (!(dataSize == 0 && r.type == 0))
            out << r;
        at = Align4(headerEnd + dataSize);
    }
    return out;
}

// One block of a version resource: its key, its value and the blocks inside it.
struct VersionBlock
{
    QString key;
    quint16 type = 0;
    QByteArray value;
    QList<VersionBlock> children;
};

std::optional<VersionBlock> ReadBlock(const QByteArray &b, qsizetype at, qsizetype limit)
{
    if (at + 6 > limit)
        return std::nullopt;
    const quint16 length = Word(b, at);
    const quint16 valueLength = Word(b, at + 2);
    VersionBlock block;
    block.type = Word(b, at + 4);
    const qsizetype end = at + length;
    if (length < 6 || end > limit)
        return std::nullopt;
    qsizetype p = at + 6;
    while (p + 2 <= end && Word(b, p) != 0) {
        block.key += QChar(Word(b, p));
        p += 2;
    }
    p = Align4(p + 2);
    // Text values count their length in UTF-16 code units, binary ones in bytes.
    const qsizetype valueBytes = block.type == 1 ? qsizetype(valueLength) * 2 : valueLength;
    if (p + valueBytes > end)
        return std::nullopt;
    block.value = b.mid(p, valueBytes);
    p = Align4(p + valueBytes);
    while (p < end) {
        const auto child = ReadBlock(b, p, end);
        if (!child)
            return std::nullopt;
        block.children << *child;
        p = Align4(p + Word(b, p));
    }
    return block;
}

QString TextValue(const VersionBlock &block)
{
    QString text;
    for (qsizetype i = 0; i + 1 < block.value.size(); i += 2) {
        const quint16 unit = Word(block.value, i);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

const VersionBlock *Child(const VersionBlock &block, const QString &key)
{
    for (const VersionBlock &child : block.children)
        if (child.key == key)
            return &child;
    return nullptr;
}

const Resource *Find(const QList<Resource> &all, quint16 type, quint16 id)
{
    for (const Resource &r : all)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

// What the manifest asks for: the common controls version and the execution level.
struct ManifestRequests
{
    QString commonControlsVersion;
    QString commonControlsToken;
    QString executionLevel;
    QString uiAccess;
};

ManifestRequests ReadManifest(const QByteArray &xml)
{
    ManifestRequests m;
    QXmlStreamReader reader(xml);
    bool inDependency = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("dependentAssembly"))
            inDependency = true;
        if (reader.isEndElement() && reader.name() == QLatin1String("dependentAssembly"))
            inDependency = false;
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (inDependency && reader.name() == QLatin1String("assemblyIdentity") &&
            a.value(QLatin1String("name")) == QLatin1String("Microsoft.Windows.Common-Controls") &&
            a.value(QLatin1String("type")) == QLatin1String("win32")) {
            m.commonControlsVersion = a.value(QLatin1String("version")).toString();
            m.commonControlsToken = a.value(QLatin1String("publicKeyToken")).toString();
        }
        if (reader.name() == QLatin1String("requestedExecutionLevel")) {
            m.executionLevel = a.value(QLatin1String("level")).toString();
            m.uiAccess = a.value(QLatin1String("uiAccess")).toString();
        }
    }
    if (reader.hasError())
        return {};
    return m;
}

} // namespace

class WindowsResourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manifestAsksForCommonControlsAndInvokerLevel();
    void alteredManifestIsNoticed();
    void versionIsOneZeroZeroZeroInUsEnglish();
    void iconGroupHoldsThePalettedThirtyTwo();
    void truncatedFileIsRejected();

private:
    QTemporaryDir m_dir;
    QByteArray m_bytes;
    QList<Resource> m_resources;
};

void WindowsResourceTest::initTestCase()
{
    const QString windres = QStringLiteral(MORVASTI_WINDRES);
    if (windres.isEmpty() || windres.endsWith(QLatin1String("NOTFOUND")))
        QFAIL("x86_64-w64-mingw32-windres not found: run scripts/build/install-deps.sh and reconfigure");
    QVERIFY(m_dir.isValid());
    const QString rc = QStringLiteral(MORVASTI_RC);
    const QString res = m_dir.filePath(QStringLiteral("app.res"));
    // Debian has MinGW's binutils but not its compiler, so the system's C preprocessor reads
    // the script; the script includes no Windows header, so it needs none.
    QProcess windresRun;
    windresRun.setWorkingDirectory(QFileInfo(rc).absolutePath());
    windresRun.start(windres, {QStringLiteral("--preprocessor=cpp"),
                               QStringLiteral("--preprocessor-arg=-xc-header"),
                               QStringLiteral("-O"), QStringLiteral("res"), QStringLiteral("-o"),
                               res, rc});
    QVERIFY(windresRun.waitForFinished(60000));
    QVERIFY2(windresRun.exitStatus() == QProcess::NormalExit && windresRun.exitCode() == 0,
             windresRun.readAllStandardError().constData());
    QFile file(res);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_bytes = file.readAll();
    const auto all = ReadRes(m_bytes);
    QVERIFY2(all, "the compiled resource file does not hold together");
    m_resources = *all;
}

void WindowsResourceTest::manifestAsksForCommonControlsAndInvokerLevel()
{
    const Resource *manifest = Find(m_resources, kManifest, 1);
    QVERIFY2(manifest, "no manifest resource (type 24, id 1)");
    const ManifestRequests m = ReadManifest(manifest->data);
    QCOMPARE(m.commonControlsVersion, QStringLiteral("6.0.0.0"));
    QCOMPARE(m.commonControlsToken, QStringLiteral("6595b64144ccf1df"));
    QCOMPARE(m.executionLevel, QStringLiteral("asInvoker"));
    QCOMPARE(m.uiAccess, QStringLiteral("false"));
}

void WindowsResourceTest::alteredManifestIsNoticed()
{
    const Resource *manifest = Find(m_resources, kManifest, 1);
    QVERIFY(manifest);
    QByteArray altered = manifest->data;
    altered.replace("asInvoker", "requireAdministrator");
    altered.replace("Common-Controls", "Common-Dialogs");
    const ManifestRequests m = ReadManifest(altered);
    QCOMPARE(m.executionLevel, QStringLiteral("requireAdministrator"));
    QVERIFY(m.commonControlsVersion.isEmpty());
}

void WindowsResourceTest::versionIsOneZeroZeroZeroInUsEnglish()
{
    const Resource *version = Find(m_resources, kVersion, 1);
    QVERIFY2(version, "no version resource (type 16, id 1)");
    const auto root = ReadBlock(version->data, 0, version->data.size());
    QVERIFY(root);
    QCOMPARE(root->key, QStringLiteral("VS_VERSION_INFO"));
    QCOMPARE(root->value.size(), 52);
    QCOMPARE(Dword(root->value, 0), 0xFEEF04BDu);
    // File version, then product version: 1.0.0.0 each, as (1 << 16 | 0, 0 << 16 | 0).
    QCOMPARE(Dword(root->value, 8), 0x00010000u);
    QCOMPARE(Dword(root->value, 12), 0u);
    QCOMPARE(Dword(root->value, 16), 0x00010000u);
    QCOMPARE(Dword(root->value, 20), 0u);

    const VersionBlock *strings = Child(*root, QStringLiteral("StringFileInfo"));
    QVERIFY(strings);
    QCOMPARE(strings->children.size(), 1);
    const VersionBlock &table = strings->children.first();
    QCOMPARE(table.key.toUpper(), QStringLiteral("040904E4")); // U.S. English, code page 1252
    QStringList entries;
    for (const VersionBlock &entry : table.children)
        entries << entry.key + QLatin1Char('=') + TextValue(entry);
    QCOMPARE(entries, (QStringList{QStringLiteral("FileVersion=1.0.0.0"),
                                   QStringLiteral("ProductVersion=1.0.0.0")}));

    const VersionBlock *vars = Child(*root, QStringLiteral("VarFileInfo"));
    QVERIFY(vars);
    const VersionBlock *translation = Child(*vars, QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    QCOMPARE(Word(translation->value, 0), quint16(0x0409));
    QCOMPARE(Word(translation->value, 2), quint16(1252));
}

void WindowsResourceTest::iconGroupHoldsThePalettedThirtyTwo()
{
    const Resource *group = nullptr;
    for (const Resource &r : m_resources)
        if (r.type == kGroupIcon)
            group = &r;
    QVERIFY2(group, "no icon group");
    const QByteArray &g = group->data;
    QVERIFY(g.size() >= 6);
    QCOMPARE(Word(g, 2), quint16(1));
    const int count = Word(g, 4);
    QCOMPARE(g.size(), 6 + count * 14);
    bool palettedThirtyTwo = false;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + i * 14;
        const int width = quint8(g[e]) ? quint8(g[e]) : 256;
        const int height = quint8(g[e + 1]) ? quint8(g[e + 1]) : 256;
        const quint16 bits = Word(g, e + 6);
        const quint32 bytes = Dword(g, e + 8);
        const quint16 iconId = Word(g, e + 12);
        const Resource *image = Find(m_resources, kIcon, iconId);
        QVERIFY2(image, qPrintable(QStringLiteral("icon %1 of the group is missing").arg(iconId)));
        QCOMPARE(quint32(image->data.size()), bytes);
        if (width == 32 && height == 32 && bits == 8)
            palettedThirtyTwo = true;
    }
    QVERIFY2(palettedThirtyTwo, "the icon group has no 32 x 32 image with a 256-colour palette");
}

void WindowsResourceTest::truncatedFileIsRejected()
{
    QVERIFY(!ReadRes(m_bytes.left(m_bytes.size() - 10)));
    QVERIFY(!ReadRes(m_bytes.left(40)));
}

QTEST_GUILESS_MAIN(WindowsResourceTest)
#include "WindowsResourceTest.moc"
