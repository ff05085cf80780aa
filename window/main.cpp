// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"

int main(int argc, char** argv) {
    return orvik::window::runOrvik(argc, argv);
}
