// SPDX-License-Identifier: GPL-3.0-or-later
// What starting a Windows program costs under Wine, with nothing of its own to do.
int main() {
    return 0;
}
