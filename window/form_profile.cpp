// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_profile.h"

#include <QCheckBox>
#include <QLineEdit>

#include <variant>

namespace orvik::window {
namespace {

struct FieldBinding {
    QLineEdit* ProfileControls::*control;
    settings::NumberText settings::Profile::*setting;
};
struct BoxBinding {
    QCheckBox* ProfileControls::*control;
    settings::Check settings::Profile::*setting;
};
using Binding = std::variant<FieldBinding, BoxBinding>;

// Which control holds which setting, in the order the settings load sets them.
const Binding kBindings[] = {
    BoxBinding{&ProfileControls::chOrvik, &settings::Profile::orvik},
    BoxBinding{&ProfileControls::chUR, &settings::Profile::upper},
    BoxBinding{&ProfileControls::chDig, &settings::Profile::digits},
    BoxBinding{&ProfileControls::chSSim, &settings::Profile::special},
    FieldBinding{&ProfileControls::txtPasswdLen, &settings::Profile::length},
    FieldBinding{&ProfileControls::txtOrvikR, &settings::Profile::radius},
    FieldBinding{&ProfileControls::txtOrvikG, &settings::Profile::group},
};

}  // namespace

settings::Check checkOf(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Unchecked:
            return settings::Check::Clear;
        case Qt::Checked:
            return settings::Check::Ticked;
        case Qt::PartiallyChecked:
            return settings::Check::Greyed;
    }
    return settings::Check::Clear;
}

void setCheck(QCheckBox* box, settings::Check value) {
    box->setCheckState(value == settings::Check::Clear    ? Qt::Unchecked
                       : value == settings::Check::Greyed ? Qt::PartiallyChecked
                                                          : Qt::Checked);
}

settings::Profile profileOf(const ProfileControls& controls) {
    settings::Profile profile;
    for (const Binding& binding : kBindings) {
        if (const auto* field = std::get_if<FieldBinding>(&binding))
            (profile.*field->setting).text = (controls.*field->control)->text().toStdString();
        else if (const auto* box = std::get_if<BoxBinding>(&binding))
            profile.*box->setting = checkOf(controls.*box->control);
    }
    return profile;
}

void showProfile(const ProfileControls& controls, const settings::Profile& profile) {
    for (const Binding& binding : kBindings) {
        if (const auto* field = std::get_if<FieldBinding>(&binding))
            (controls.*field->control)
                ->setText(QString::fromStdString((profile.*field->setting).text));
        else if (const auto* box = std::get_if<BoxBinding>(&binding))
            setCheck(controls.*box->control, profile.*box->setting);
    }
}

}  // namespace orvik::window
