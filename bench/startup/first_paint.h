// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>

// Ends the process the moment a window has painted for the first time, printing the peak
// resident memory so far. The timing script measures the wall time from the process's start
// to that exit, so both programs are timed from exec to their first frame.
class ExitAtFirstPaint final : public QObject {
  public:
    explicit ExitAtFirstPaint(QWidget& window) { window.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that it runs once this paint is done.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};
