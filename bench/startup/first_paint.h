// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Ends the process the moment a window has painted for the first time. The timer measures the
// wall time and peak memory from the spawn to that exit, so both programs are timed from exec
// to their first frame.
class ExitAtFirstPaint final : public QObject {
  public:
    explicit ExitAtFirstPaint(QWidget& window) { window.installEventFilter(this); }

  private:
    // With PROBE_MEMORY_MAP naming a file, the memory map as it stands at the first frame
    // (Linux's /proc/self/smaps) is copied there, for bench/startup.sh to say what the memory
    // is. Elsewhere there is no such file and nothing is copied.
    static void keepMemoryMap() {
        const char* to = std::getenv("PROBE_MEMORY_MAP");
        FILE* in = to ? std::fopen("/proc/self/smaps", "r") : nullptr;
        FILE* out = in ? std::fopen(to, "w") : nullptr;
        char bytes[4096];
        for (std::size_t n; out && (n = std::fread(bytes, 1, sizeof bytes, in)) > 0;)
            std::fwrite(bytes, 1, n, out);
        if (out)
            std::fclose(out);
        if (in)
            std::fclose(in);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that it runs once this paint is done.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    keepMemoryMap();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};
