// SPDX-License-Identifier: GPL-3.0-or-later
// One click on the group's scroll bar with the settings panel open: the field's new text and the
// strength readout that follows it, as the user waits for them, at the costliest settings for
// the figures (the entropy: groups around a key two keys away, with uppercase; the guesses:
// the largest groups whose strings are still enumerated, and many of them) and at the largest
// ones.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/offscreen_window.h"
#include "generation/random/random.h"
#include "platform/clock.h"
#include "settings/locations.h"
#include "window/clickable_label.h"
#include "window/frm_main.h"

namespace {

using namespace orvik;

// Arguments: radius, group, uppercase (0 or 1), character-set mode (0 or 1); the length is 999.
void ClickTheGroupsScrollBar(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orvik-readout-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "orvik.ini", std::ios::binary)
        << "[ORVIK]\r\nRADIUS=" << state.range(0) << "\r\nGROUP=" << state.range(1)
        << "\r\nORVIK=" << (state.range(3) ? 0 : 1)
        << "\r\n[GENERAL]\r\nPWDLEN=999\r\nUR=" << state.range(2) << "\r\nDIG=1\r\nSSIM=1\r\n";
    bench::SilentDialogs dialogs;
    platform::SystemClock clock;
    generation::SecureRandom random;
    window::frmMain form({random, clock, dialogs, settings::locateFiles(folder.string())});
    form.show();
    // The panel open, as the readout is only worked out then.
    form.findChild<window::ClickableLabel*>(QStringLiteral("lblSetup"))->click();
    auto* bar = form.findChild<QScrollBar*>(QStringLiteral("vsG"));
    auto* readout = form.findChild<QLabel*>(QStringLiteral("lblStrength"));
    bar->setValue(static_cast<int>(state.range(1)));
    QApplication::processEvents();

    bool up = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd
                              : QAbstractSlider::SliderSingleStepSub);
        QApplication::processEvents();
        const auto spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
        up = !up;
    }
    // One line: a time stands under its name, set in by an em space.
    state.SetLabel(readout->text()
                       .replace(QStringLiteral("\n\u2003"), QStringLiteral(" "))
                       .replace(QLatin1Char('\n'), QLatin1String(", "))
                       .toStdString());
    std::filesystem::remove_all(folder);
}
BENCHMARK(ClickTheGroupsScrollBar)
    ->ArgNames({"radius", "group", "upper", "charset"})
    ->Args({2, 21, 1, 0})
    ->Args({2, 116, 1, 0})
    ->Args({2, 5, 1, 0})
    ->Args({2, 8, 0, 0})
    ->Args({255, 10, 1, 0})
    ->Args({1, 3, 0, 0})
    ->Args({255, 254, 1, 0})
    ->Args({1, 3, 1, 1})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::runWindowBenchmarks(argc, argv);
}
