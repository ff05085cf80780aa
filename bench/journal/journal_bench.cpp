// SPDX-License-Identifier: GPL-3.0-or-later
// One press of "Записать в список" on a journal of 100 and of 32,000 entries of 999 symbols:
// the click, the list's layout and the repaint it asks for, as the user waits for them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <chrono>
#include <filesystem>

#include "bench/offscreen_window.h"
#include "generation/random/random.h"
#include "platform/clock.h"
#include "settings/locations.h"
#include "window/frm_main.h"

namespace {

using namespace orvik;

// Entries that differ, so that no layout can reuse one measure for all.
QString entry(int index) {
    QString text(999, QLatin1Char('a' + index % 26));
    text.replace(0, 12, QString::number(index).rightJustified(12, QLatin1Char('0')));
    return text;
}

void AddToJournal(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orvik-journal-bench";
    std::filesystem::create_directories(folder);
    bench::SilentDialogs dialogs;
    platform::SystemClock clock;
    generation::SecureRandom random;
    window::frmMain form({random, clock, dialogs, settings::locateFiles(folder.string())});
    form.show();
    auto* list = form.findChild<QListWidget*>(QStringLiteral("lstJurnal"));
    auto* password = form.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* add = form.findChild<QPushButton*>(QStringLiteral("cmdToJurnal"));
    QStringList texts;
    for (int i = 0; i < entries; ++i)
        texts << entry(i);
    list->addItems(texts);
    list->scrollToBottom();
    QApplication::processEvents();

    int added = entries;
    for (auto _ : state) {
        password->setText(entry(added++));
        const auto start = std::chrono::steady_clock::now();
        add->click();
        QApplication::processEvents();
        const auto spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    state.counters["entries"] = static_cast<double>(list->count());
    std::filesystem::remove_all(folder);
}
// A fixed count of adds, so that the journal stays near its size and below its limit.
BENCHMARK(AddToJournal)
    ->Arg(100)
    ->Arg(32000)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return orvik::bench::runWindowBenchmarks(argc, argv);
}
