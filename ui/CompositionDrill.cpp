// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CompositionDrill.h"

#include "Cards.h"
#include "Platform.h"
#include "RecitationMarks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

using namespace platform;

namespace {

// Drugs on a line of the marks: a formula of twelve drugs stays narrower than a line of verse.
constexpr int kDrugsPerLine = 4;


QString Coloured(const QString &html, const QColor &colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), html);
}

QString OnMissingGround(const QString &html)
{
    return QStringLiteral("<span style=\"background-color:%1\">%2</span>")
        .arg(RecitationMissingGround().name(), Coloured(html, RecitationErrorColour()));
}

QString StruckOut(const QString &html)
{
    return QStringLiteral("<s>%1</s>").arg(Coloured(html, RecitationErrorColour()));
}

QString Preformatted(const QStringList &lines)
{
    return QStringLiteral("<div style=\"white-space:pre\">%1</div>").arg(lines.join(QStringLiteral("<br>")));
}

QString Name(const morvasti::DrugLayer &layer, morvasti::DrugId drug)
{
    return Q(layer.DrugName(drug));
}

QString Typed(const morvasti::CompositionResult &result, const morvasti::DrugMark &mark)
{
    return mark.typed >= 0 && mark.typed < std::int32_t(result.items.size()) ? Q(result.items[std::size_t(mark.typed)])
                                                                             : QString();
}

int CodePoints(const QString &text)
{
    return int(text.toUcs4().size());
}

} // namespace

QString MarkedDrugsHtml(const morvasti::CompositionResult &result, const morvasti::DrugLayer &layer)
{
    using Kind = morvasti::DrugMarkKind;
    QStringList cells;
    for (const morvasti::DrugMark &mark : result.marks) {
        const QString name = Name(layer, mark.drug).toHtmlEscaped();
        switch (mark.kind) {
        case Kind::Right:
            cells << name;
            break;
        case Kind::Near:
            cells << Coloured(QStringLiteral("<u>%1</u>（写成了 %2）").arg(name, Typed(result, mark).toHtmlEscaped()),
                              RecitationErrorColour());
            break;
        case Kind::Missing:
            cells << OnMissingGround(name);
            break;
        case Kind::Optional:
            cells << QStringLiteral("%1（煎加）").arg(name);
            break;
        case Kind::Extra:
            cells << StruckOut(Typed(result, mark).toHtmlEscaped());
            break;
        }
    }
    QStringList lines;
    for (int i = 0; i < cells.size(); i += kDrugsPerLine)
        lines << cells.mid(i, kDrugsPerLine).join(QStringLiteral("　"));
    return Preformatted(lines);
}

QString MarkedDrugsSentences(const morvasti::CompositionResult &result, const morvasti::DrugLayer &layer)
{
    using Kind = morvasti::DrugMarkKind;
    QStringList said;
    for (const morvasti::DrugMark &mark : result.marks) {
        const QString name = Name(layer, mark.drug);
        switch (mark.kind) {
        case Kind::Right:
        case Kind::Optional:
            break;
        case Kind::Near:
            said << QStringLiteral("%1 不是 %2：%3").arg(Typed(result, mark), name, Q(mark.reason));
            break;
        case Kind::Missing:
            said << QStringLiteral("漏了 %1").arg(name);
            break;
        case Kind::Extra:
            said << QStringLiteral("多了 %1").arg(Typed(result, mark));
            break;
        }
    }
    return said.isEmpty() ? QStringLiteral("全对") : said.join(QStringLiteral("；"));
}

QString BlanksHtml(const morvasti::HiddenVerse &hidden, bool hint, const std::vector<morvasti::BlankMark> *marks)
{
    QStringList lines;
    std::size_t next = 0;
    for (std::size_t row = 0; row < hidden.lines.size(); ++row) {
        const QString line = Q(hidden.lines[row]);
        QString html;
        int at = 0;
        for (; next < hidden.hidden.size() && hidden.hidden[next].line == std::int32_t(row); ++next) {
            const morvasti::HiddenMention &blank = hidden.hidden[next];
            const QString written = Q(blank.written);
            html += line.mid(at, blank.column - at).toHtmlEscaped();
            if (!marks || next >= marks->size()) {
                // One cell a character; with 首字提示 the first shows.
                const int cells = CodePoints(written);
                const QString first = written.left(written.at(0).isHighSurrogate() ? 2 : 1);
                html += hint ? first.toHtmlEscaped() + QString(QStringLiteral("□")).repeated(cells - 1)
                             : QString(QStringLiteral("□")).repeated(cells);
            } else {
                const morvasti::BlankMark &mark = (*marks)[next];
                html += mark.right             ? written.toHtmlEscaped()
                        : mark.typed.empty()   ? OnMissingGround(written.toHtmlEscaped())
                                               : Coloured(QStringLiteral("<u>%1</u>").arg(written.toHtmlEscaped()),
                                                          RecitationErrorColour());
            }
            at = blank.column + CodePoints(written);
        }
        html += line.mid(at).toHtmlEscaped();
        lines << html;
    }
    if (marks) {
        QStringList extras;
        for (const morvasti::BlankMark &mark : *marks)
            if (mark.expected.empty())
                extras << StruckOut(Q(mark.typed).toHtmlEscaped());
        if (!extras.isEmpty())
            lines << extras.join(QStringLiteral("　"));
    }
    return Preformatted(lines);
}

QString BlanksSentences(const std::vector<morvasti::BlankMark> &marks)
{
    QStringList said;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const morvasti::BlankMark &mark = marks[k];
        if (mark.right)
            continue;
        if (mark.expected.empty())
            said << QStringLiteral("多了 %1").arg(Q(mark.typed));
        else if (mark.typed.empty())
            said << QStringLiteral("第 %1 处漏了，应为 %2").arg(k + 1).arg(Q(mark.expected));
        else
            said << QStringLiteral("第 %1 处写成了 %2，应为 %3").arg(k + 1).arg(Q(mark.typed), Q(mark.expected));
    }
    return said.isEmpty() ? QStringLiteral("全对") : said.join(QStringLiteral("；"));
}

CompositionDrill::CompositionDrill(QWidget *window, morvasti::RecitationSession &session)
    : QObject(window), m_session(session)
{
    m_blanks = new QCheckBox(QStringLiteral("挖空(&K)"), window);
    m_blanks->setObjectName(QStringLiteral("RecitationBlanks"));
    m_blanks->setAccessibleName(QStringLiteral("挖空"));
    m_blanks->setToolTip(QStringLiteral("默写时只遮住方歌里的药名，其余照常显示，写出遮住的药名"));
    m_blanks->setAccessibleDescription(m_blanks->toolTip());
    m_blanks->setEnabled(false);
    connect(m_blanks, &QCheckBox::toggled, this, [this](bool on) { m_session.SetBlanks(on); });

    m_cardContent = new TComboBox(window);
    m_cardContent->setObjectName(QStringLiteral("RecitationCardContent"));
    m_cardContent->setAccessibleName(QStringLiteral("卡片内容"));
    m_cardContent->setToolTip(QStringLiteral("方歌：正面方名，背面方歌；组成：正面方名，背面药味和方歌"));
    m_cardContent->setAccessibleDescription(m_cardContent->toolTip());
    m_cardContent->addItem(QStringLiteral("方歌"), int(Cards::Verse));
    m_cardContent->addItem(QStringLiteral("组成"), int(Cards::Composition));
    m_cardContent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cardCaption = new TLabel(window);
    m_cardCaption->setObjectName(QStringLiteral("RecitationCardContentCaption"));
    m_cardCaption->setText(QStringLiteral("卡片内容(&D)："));
    m_cardCaption->setBuddy(m_cardContent);
}

void CompositionDrill::Place(QHBoxLayout *shown, QGridLayout *choices, int row, int column)
{
    shown->insertWidget(shown->count() - 1, m_blanks);
    choices->addWidget(m_cardCaption, row, column);
    choices->addWidget(m_cardContent, row, column + 1);
}

void CompositionDrill::WayChosen(morvasti::RecitationWay way)
{
    m_blanks->setEnabled(way == morvasti::RecitationWay::Write);
}

CompositionDrill::Cards CompositionDrill::CardsChosen() const
{
    return static_cast<Cards>(m_cardContent->currentData().toInt());
}

std::string CompositionDrill::CardsText(const morvasti::VerseEntries &entries, const std::vector<std::int32_t> &scope,
                                        int *cards) const
{
    if (CardsChosen() == Cards::Verse) {
        if (cards)
            *cards = int(scope.size());
        return morvasti::CardsText(entries, scope);
    }
    std::string text = morvasti::CompositionCardsText(entries, scope, morvasti::CarriedDrugs());
    if (cards) {
        // One record a line after the header lines: no field of a composition card holds a line end.
        const std::string header = morvasti::CompositionCardsText(entries, {}, morvasti::CarriedDrugs());
        *cards = int(std::count(text.begin() + std::ptrdiff_t(header.size()), text.end(), '\n'));
    }
    return text;
}

QString CompositionDrill::CardsName(const QString &scopeName) const
{
    return CardsChosen() == Cards::Verse ? scopeName : scopeName + QStringLiteral("·组成");
}

QString CompositionDrill::ExportedNote(const morvasti::VerseEntries &entries, const std::vector<std::int32_t> &scope,
                                       int cards, const QString &path) const
{
    int edited = 0;
    for (const std::int32_t entry : scope)
        edited += morvasti::DifferenceFromBook(entries, entry).Differs() ? 1 : 0;
    QString done = QStringLiteral("已导出 %1 张卡片到 %2").arg(cards).arg(path);
    if (edited > 0 && CardsChosen() == Cards::Composition)
        done += QStringLiteral("；其中 %1 首的方歌与原书不同，它们的卡片另有编号，导入后不会替换原书的卡片").arg(edited);
    else if (edited > 0)
        done += QStringLiteral("；其中 %1 张的方歌与原书不同，另有卡片编号，导入后不会替换原书的卡片").arg(edited);
    return done;
}
