// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "ReadAloud.h"

#include "Application.h"
#include "Memo.h"
#include "PaneDocument.h"
#include "RecitationRun.h"
#include "SpeechText.h"
#include "Strings.h"
#include "VerseEntries.h"

#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>

using platform::TMemo;
using platform::SpeechSegment;

namespace {

// The colour of find's current hit: the segment being read is marked the same way.
QColor ReadingMarkColour()
{
    return QColor(0xf0, 0x8a, 0x3c);
}

QList<SpeechSegment> ToSegments(const std::vector<morvasti::SpeechSegment> &composed)
{
    QList<SpeechSegment> out;
    out.reserve(static_cast<qsizetype>(composed.size()));
    for (const auto &s : composed)
        out.push_back({s.start, s.length, QString::fromLatin1(s.spoken.data(), static_cast<qsizetype>(s.spoken.size())),
                       s.pauseAfter});
    return out;
}

// What 朗读 at position reads: the selection, else the verse pane's formula at position, else
// the introduction's paragraph there.
QList<SpeechSegment> SegmentsAt(TMemo *pane, int position, bool verse)
{
    const std::shared_ptr<const PaneText> text = PaneDocument::Of(pane)->Current();
    const std::u16string_view whole = text->View();
    if (pane->SelLength() > 0) {
        const int start = pane->SelStart();
        return ToSegments(morvasti::ComposeSpeech(whole.substr(start, pane->SelLength()), start, verse));
    }
    if (verse) {
        const morvasti::VerseEntries &entries = text->Entries();
        const std::int32_t at = morvasti::EntryAt(entries, position);
        if (at < 0)
            return {};
        return ToSegments(morvasti::ComposeEntrySpeech(whole, entries.entries[static_cast<std::size_t>(at)]));
    }
    const morvasti::TextSpan span = morvasti::ParagraphAt(whole, position);
    return ToSegments(morvasti::ComposeSpeech(whole.substr(span.start, span.length), span.start, false));
}

} // namespace

QList<SpeechSegment> SpeechSegmentsOf(const QString &text)
{
    return ToSegments(morvasti::ComposeSpeech(platform::View(text), 0, true));
}

ReadAloud::ReadAloud(QObject *parent, platform::SpeechReader *reader, TMemo *verse, QStatusBar *status)
    : QObject(parent), m_reader(reader), m_verse(verse), m_status(status)
{
    using platform::Guarded;
    using platform::SpeechReader;
    // The reader speaks for 背诵 too: only what it says for the panes is theirs.
    const auto mine = [this] { return m_reader->Speaker() == this; };
    connect(m_reader, &SpeechReader::SegmentStarted, this, Guarded([this, mine](int index) {
        if (mine())
            Mark(index);
    }));
    connect(m_reader, &SpeechReader::Finished, this, Guarded([this, mine] {
        if (!mine())
            return;
        ClearMark();
        emit ReadingChanged(false);
    }));
    connect(m_reader, &SpeechReader::Unavailable, this, Guarded([this, mine] {
        if (mine())
            ShowUnavailable();
    }));
}

void ReadAloud::Read(TMemo *pane, int position)
{
    Stop();
    // A voice that failed is tried again (SpeechReader makes its engine anew).
    m_pane = pane;
    m_segments = SegmentsAt(pane, position, pane == m_verse);
    if (m_segments.isEmpty())
        return;
    // An edit in the pane ends the reading: the positions no longer hold.
    m_paneChanged = connect(pane, &TMemo::textChanged, this, platform::Guarded([this] { Stop(); }));
    emit ReadingChanged(true);
    m_reader->Speak(m_segments, this);
}

void ReadAloud::Toggle(TMemo *pane)
{
    if (IsReading())
        Stop();
    else
        Read(pane, pane->WholeTextPosition(pane->textCursor().position()));
}

void ReadAloud::Stop()
{
    if (IsReading())
        m_reader->Stop();
}

void ReadAloud::Mark(int index)
{
    if (!m_pane || index < 0 || index >= m_segments.size())
        return;
    const SpeechSegment &segment = m_segments.at(index);
    PaneDocument *document = PaneDocument::Of(m_pane);
    document->SetMarks(PaneDocument::Layer::Speech,
                       {document->Mark(segment.start, segment.length, ReadingMarkColour())});

    // The pane follows the segment without moving the caret: scrolled line by line (the bar
    // counts screen lines where lines wrap) until the marked line is inside the viewport, after
    // a first jump by the distance in lines.
    QTextCursor at(m_pane->document());
    at.setPosition(m_pane->DocumentPosition(segment.start));
    QScrollBar *bar = m_pane->verticalScrollBar();
    const int height = m_pane->viewport()->height();
    const int lineHeight = std::max(1, m_pane->fontMetrics().lineSpacing());
    QRect rect = m_pane->cursorRect(at);
    if (rect.top() < 0 || rect.bottom() > height)
        bar->setValue(bar->value() + rect.top() / lineHeight - 1);
    for (int guard = 0; guard < 1000; ++guard) {
        rect = m_pane->cursorRect(at);
        if (rect.top() < 0 && bar->value() > bar->minimum())
            bar->setValue(bar->value() - 1);
        else if (rect.bottom() > height && bar->value() < bar->maximum())
            bar->setValue(bar->value() + 1);
        else
            break;
    }
}

void ReadAloud::ClearMark()
{
    if (m_paneChanged)
        disconnect(m_paneChanged);
    if (m_pane)
        PaneDocument::Of(m_pane)->SetMarks(PaneDocument::Layer::Speech, {});
}

void ReadAloud::ShowUnavailable()
{
    if (!m_status)
        return;
    // Until the reader does something else: another message replaces it, the next key or
    // click in the window takes it away.
    m_status->showMessage(platform::kNoChineseVoice);
    qApp->installEventFilter(this);
}

bool ReadAloud::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_status->window())
        return false;
    qApp->removeEventFilter(this);
    if (m_status->currentMessage() == platform::kNoChineseVoice)
        m_status->clearMessage();
    return false;
}
