// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The program's one reader of the system's speech engine speaking for two speakers, as the
// panes' 朗读 and 背诵's voice share it: each reads in turn and every piece must be heard to its
// end and reported to the speaker that asked; then one begins while the other's reading is under
// way, which must end that reading (told to its speaker first) and be heard whole itself. Exits 0
// when all was; prints what was heard.
//   two_speech_readers   (with SPEECHD_ADDRESS set to a running dispatcher)
#include "Speech.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

using platform::SpeechReader;
using platform::SpeechSegment;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    SpeechReader reader;
    QObject panes;
    QObject recitation;
    const QList<SpeechSegment> one = {{0, 1, QStringLiteral("ren2 shen1"), 0}};
    const QList<SpeechSegment> two = {{0, 1, QStringLiteral("si4 jun1"), 50}, {1, 1, QStringLiteral("zi3 tang1"), 0}};
    // Who reads what, in turn; each step begins when the reading before it has finished. The
    // last two: the panes' reading, and 背诵's begun as soon as its first piece is heard.
    const QList<std::pair<QObject *, QList<SpeechSegment>>> steps = {
        {&panes, one}, {&recitation, one}, {&panes, two}, {&recitation, two}, {&panes, two}, {&recitation, one}};
    const qsizetype interrupted = steps.size() - 2;
    const auto name = [&](const QObject *speaker) {
        return speaker == &panes ? QStringLiteral("panes")
               : speaker == &recitation ? QStringLiteral("recitation")
                                        : QStringLiteral("nobody");
    };
    qsizetype step = 0;
    int heard = 0; // pieces of the step being read that were said to their end
    bool failed = false;
    bool taken = false;
    const auto begin = [&] { reader.Speak(steps.at(step).second, steps.at(step).first); };
    QObject::connect(&reader, &SpeechReader::SegmentFinished, &app, [&](int index) {
        out << name(reader.Speaker()) << " heard piece " << index << " of step " << step << Qt::endl;
        ++heard;
        if (step == interrupted && heard == 1) {
            ++step;
            heard = 0;
            QTimer::singleShot(0, &app, begin);
        }
    });
    QObject::connect(&reader, &SpeechReader::Taken, &app, [&](const QObject *by) {
        taken = reader.Speaker() == &panes && by == &recitation && reader.IsReading();
        out << name(by) << " takes the reader from " << name(reader.Speaker()) << Qt::endl;
    });
    QObject::connect(&reader, &SpeechReader::Unavailable, &app, [&](const QString &reason) {
        out << name(reader.Speaker()) << ": " << reason << Qt::endl;
        failed = true;
    });
    QObject::connect(&reader, &SpeechReader::Finished, &app, [&] {
        // The interrupted reading ends, told to its own speaker, once 背诵 has taken the reader.
        if (step == interrupted + 1 && reader.Speaker() == &panes) {
            if (!taken) {
                out << "the panes' reading ended before 背诵 took the reader" << Qt::endl;
                app.exit(1);
            }
            return;
        }
        if (failed || reader.Speaker() != steps.at(step).first || heard != steps.at(step).second.size()) {
            out << "step " << step << " finished with " << heard << " of " << steps.at(step).second.size()
                << " pieces heard, for " << name(reader.Speaker()) << Qt::endl;
            app.exit(1);
            return;
        }
        heard = 0;
        if (++step == steps.size())
            app.exit(taken ? 0 : 1);
        else if (step != interrupted + 1)
            begin();
    });
    // A reader that is never told of its piece's end stays reading: the check's own limit.
    QTimer::singleShot(60000, &app, [&] {
        out << "step " << step << ": " << heard << " of " << steps.at(step).second.size()
            << " pieces heard within 60 s" << Qt::endl;
        app.exit(1);
    });
    begin();
    return app.exec();
}
