#pragma once

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <ctime>

// Prints the wall-clock time of the first painted frame and the peak
// resident memory so far, then ends the program. The script that starts the
// process subtracts its own start time.
inline void reportFirstFrameAndQuit() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long peakKb = -1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) peakKb = line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    std::printf("first_frame_ns=%lld peak_kb=%ld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peakKb);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
