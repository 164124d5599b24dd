// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Two readers of the system's speech engine in one program, as the main window's 朗读 and the
// recitation window's each have one: the first reads, the second reads, then each reads two
// pieces in turn, and every piece must be heard to its end (each reader told of its own ends,
// whichever engine was made last). Exits 0 when all were; prints what was heard.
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
    SpeechReader first;
    SpeechReader second;
    const QList<SpeechSegment> one = {{0, 1, QStringLiteral("ren2 shen1"), 0}};
    const QList<SpeechSegment> two = {{0, 1, QStringLiteral("si4 jun1"), 50}, {1, 1, QStringLiteral("zi3 tang1"), 0}};
    // Who reads what, in turn; each step begins when the reading before it has finished.
    const QList<std::pair<SpeechReader *, QList<SpeechSegment>>> steps = {
        {&first, one}, {&second, one}, {&first, two}, {&second, two}};
    qsizetype step = 0;
    int heard = 0; // pieces of the step being read that were said to their end
    bool failed = false;
    const auto begin = [&] { steps.at(step).first->Speak(steps.at(step).second); };
    for (SpeechReader *reader : {&first, &second}) {
        const QString name = reader == &first ? QStringLiteral("first") : QStringLiteral("second");
        QObject::connect(reader, &SpeechReader::SegmentFinished, &app, [&, name](int index) {
            out << name << " heard piece " << index << " of step " << step << Qt::endl;
            ++heard;
        });
        QObject::connect(reader, &SpeechReader::Unavailable, &app, [&, name](const QString &reason) {
            out << name << ": " << reason << Qt::endl;
            failed = true;
        });
        QObject::connect(reader, &SpeechReader::Finished, &app, [&, reader] {
            if (failed || reader != steps.at(step).first || heard != steps.at(step).second.size()) {
                out << "step " << step << " finished with " << heard << " of "
                    << steps.at(step).second.size() << " pieces heard" << Qt::endl;
                app.exit(1);
                return;
            }
            heard = 0;
            if (++step == steps.size())
                app.exit(0);
            else
                begin();
        });
    }
    // A reader that is never told of its piece's end stays reading: the check's own limit.
    QTimer::singleShot(60000, &app, [&] {
        out << "step " << step << ": " << heard << " of " << steps.at(step).second.size()
            << " pieces heard within 60 s" << Qt::endl;
        app.exit(1);
    });
    begin();
    return app.exec();
}
