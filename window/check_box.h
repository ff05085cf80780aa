// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

namespace orvik::window {

// A check box that can show the greyed value the program sets, while the user's clicks (and
// the space bar) only tick and clear it: greyed or ticked becomes clear, clear becomes ticked.
// Qt reports a greyed box as ticked once it is made two-state, so it stays three-state and
// the user's step is decided here.
class CheckBox final : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
};

}  // namespace orvik::window
