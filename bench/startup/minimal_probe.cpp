// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: a plain Qt Widgets window with as many controls of the same kinds, and nothing
// else (no style, fonts, pictures, translation, settings or generator).
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "bench/startup/first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(502, 413);
    int y = 0;
    auto place = [&](QWidget* widget) { widget->setGeometry(4, y += 15, 120, 14); };
    for (int i = 0; i < 4; ++i)
        place(new QGroupBox(QStringLiteral("frame"), &window));
    for (int i = 0; i < 4; ++i)
        place(new QLabel(QStringLiteral("label"), &window));
    place(new QListWidget(&window));
    for (int i = 0; i < 6; ++i)
        place(new QPushButton(QStringLiteral("button"), &window));
    for (int i = 0; i < 4; ++i)
        place(new QLineEdit(QStringLiteral("text"), &window));
    for (int i = 0; i < 2; ++i)
        place(new QScrollBar(Qt::Vertical, &window));
    for (int i = 0; i < 4; ++i)
        place(new QCheckBox(QStringLiteral("check"), &window));
    new ExitAtFirstPaint(window);
    window.show();
    return QApplication::exec();
}
