// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "window/application.h"
#include "window/dialogs.h"

// What the window's benchmarks share: message boxes that answer at once, and a main that runs
// them on the offscreen platform unless another is asked for.
namespace orvik::bench {

class SilentDialogs final : public window::Dialogs {
  public:
    void information(QWidget*, const QString&, const QString&) override {}
    bool question(QWidget*, const QString&, const QString&, Default) override { return true; }
    void warning(QWidget*, const QString&, const QString&) override {}
    void about(QWidget*, const QString&, const QString&) override {}
};

inline int runWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    window::setUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvik::bench
