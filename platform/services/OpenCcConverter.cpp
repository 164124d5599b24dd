// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The Linux converter: libopencc through its C interface, loaded at the first conversion. OpenCC
// reads a conversion's definition from a file, so the two definitions (s2tw and tw2s with our
// dictionary first in each group, as scripts/content/make-traditional.py writes them) and our
// dictionary are written into a temporary folder, opened, and the folder removed: OpenCC has
// read them all by then. Its own dictionaries it finds in its data folder.
#include "Traditional.h"

#include "CarriedTexts.h"
#include "Content.h"
#include "ScriptTable.h"
#include "Strings.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <opencc/opencc.h>

namespace platform {

namespace {

struct OpenCcCalls
{
    decltype(&opencc_open) open = nullptr;
    decltype(&opencc_close) close = nullptr;
    decltype(&opencc_convert_utf8) convert = nullptr;
    decltype(&opencc_convert_utf8_free) release = nullptr;

    bool Load(QLibrary &library)
    {
        library.setFileNameAndVersion(QStringLiteral("opencc"), QStringLiteral("1.1"));
        if (!library.load())
            return false;
        const auto take = [&library](auto &call, const char *name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        return take(open, "opencc_open") && take(close, "opencc_close") &&
               take(convert, "opencc_convert_utf8") && take(release, "opencc_convert_utf8_free");
    }
};

QByteArray DictionaryText(const std::string_view words, const char *section, bool back)
{
    QByteArray out;
    bool in = false;
    for (const QByteArray &line : QByteArray(words.data(), qsizetype(words.size())).split('\n')) {
        if (line.startsWith('['))
            in = line == QByteArray("[") + section + "]";
        if (!in || line.startsWith('#') || line.startsWith('['))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3)
            continue;
        out += (back ? fields[1] + '\t' + fields[0] : fields[0] + '\t' + fields[1]) + '\n';
    }
    return out;
}

QByteArray Definition(const char *name, const char *ours, const char *ourVariants, bool back)
{
    const auto ocd2 = [](const char *file) { return QByteArray(R"({"type":"ocd2","file":")") + file + R"(.ocd2"})"; };
    const auto text = [](const char *file) { return QByteArray(R"({"type":"text","file":")") + file + R"("})"; };
    const auto group = [](const QList<QByteArray> &dicts) {
        return QByteArray(R"({"type":"group","dicts":[)") + dicts.join(',') + "]}";
    };
    const QByteArray segmentation = group({text(ours), ocd2(back ? "TSPhrases" : "STPhrases")});
    const QByteArray first = back ? group({text(ourVariants), ocd2("TWVariantsRevPhrases"), ocd2("TWVariantsRev")})
                                  : group({text(ours), ocd2("STPhrases"), ocd2("STCharacters")});
    const QByteArray second = back ? group({text(ours), ocd2("TSPhrases"), ocd2("TSCharacters")})
                                   : group({text(ourVariants), ocd2("TWVariants")});
    return QByteArray(R"({"name":")") + name + R"(","segmentation":{"type":"mmseg","dict":)" + segmentation +
           R"(},"conversion_chain":[{"dict":)" + first + R"(},{"dict":)" + second + "}]}";
}

class OpenCcConverter final : public ScriptConverter
{
public:
    OpenCcConverter()
    {
        if (!m_calls.Load(m_library))
            return;
        QTemporaryDir folder;
        if (!folder.isValid())
            return;
        const std::string_view words = morvasti::TraditionalWordsText();
        const auto write = [&folder](const char *name, const QByteArray &content) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        if (!write("words.txt", DictionaryText(words, "words", false)) ||
            !write("taiwan.txt", DictionaryText(words, "taiwan", false)) ||
            !write("words-back.txt", DictionaryText(words, "words", true)) ||
            !write("taiwan-back.txt", DictionaryText(words, "taiwan", true)) ||
            !write("s2tw.json", Definition("s2tw", "words.txt", "taiwan.txt", false)) ||
            !write("tw2s.json", Definition("tw2s", "words-back.txt", "taiwan-back.txt", true)))
            return;
        m_toTraditional = m_calls.open(QFile::encodeName(folder.filePath(QStringLiteral("s2tw.json"))).constData());
        m_toSimplified = m_calls.open(QFile::encodeName(folder.filePath(QStringLiteral("tw2s.json"))).constData());
    }

    ~OpenCcConverter() override
    {
        for (opencc_t converter : {m_toTraditional, m_toSimplified})
            if (Opened(converter))
                m_calls.close(converter);
    }

    bool IsAvailable() const override { return Opened(m_toTraditional) && Opened(m_toSimplified); }
    QString ToTraditional(const QString &text) const override { return Convert(m_toTraditional, text); }
    QString ToSimplified(const QString &text) const override { return Convert(m_toSimplified, text); }

private:
    static bool Opened(opencc_t converter) { return converter && converter != reinterpret_cast<opencc_t>(-1); }

    QString Convert(opencc_t converter, const QString &text) const
    {
        if (!Opened(converter) || text.isEmpty())
            return text;
        const QByteArray in = text.toUtf8();
        char *out = m_calls.convert(converter, in.constData(), std::size_t(in.size()));
        if (!out)
            return text;
        const QString converted = QString::fromUtf8(out);
        m_calls.release(out);
        return ToQString(morvasti::KeepLineLengths(View(text), std::u16string(View(converted))));
    }

    OpenCcCalls m_calls;
    QLibrary m_library;
    opencc_t m_toTraditional = nullptr;
    opencc_t m_toSimplified = nullptr;
};

} // namespace

std::unique_ptr<ScriptConverter> ScriptConverter::Make()
{
    return std::make_unique<OpenCcConverter>();
}

} // namespace platform
