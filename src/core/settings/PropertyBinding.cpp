#include "settings/PropertyBinding.h"

#include "settings/PropertyControls.h"

#include <string>

namespace tarvo {

namespace {

struct TextControl {
    const char* Name;
    std::string TStationSettings::*Field;
};

constexpr TextControl Texts[] = {
    {"edOwnCall", &TStationSettings::edOwnCall},
    {"edNamn", &TStationSettings::edNamn},
    {"edAdr1", &TStationSettings::edAdr1},
    {"edAdr2", &TStationSettings::edAdr2},
    {"edAdr3", &TStationSettings::edAdr3},
    {"edPostNr", &TStationSettings::edPostNr},
    {"edLand", &TStationSettings::edLand},
    {"edEmail", &TStationSettings::edEmail},
    {"edOperators", &TStationSettings::edOperators},
    {"edLocator", &TStationSettings::edLocator},
    {"edLaen", &TStationSettings::edLaen},
    {"edClub", &TStationSettings::edClub},
    {"edTxEq", &TStationSettings::edTxEq},
    {"edPower", &TStationSettings::edPower},
    {"edRxEq", &TStationSettings::edRxEq},
    {"edAntH", &TStationSettings::edAntH},
    {"edAntenn", &TStationSettings::edAntenn},
    {"edAntHasl", &TStationSettings::edAntHasl},
    {"edOp2", &TStationSettings::edOp2},
    {"edNacKlubb", &TStationSettings::edNacKlubb},
    {"edExc", &TStationSettings::edExc},
    {"edSPExc", &TStationSettings::edSPExc},
    {"edCfm", &TStationSettings::edCfm},
    {"edQSOB4", &TStationSettings::edQSOB4},
    {"edLptBaseAddress", &TStationSettings::edLptBaseAddress},
    {"ComboBox3", &TStationSettings::ComboBox3},
    {"ComboBox4", &TStationSettings::ComboBox4},
    {"ComboBox5", &TStationSettings::ComboBox5},
    {"Edit1", &TStationSettings::Edit1},
    {"edEpost", &TStationSettings::edEpost},
    {"edHost", &TStationSettings::edHost},
    {"edPort", &TStationSettings::edPort},
    {"edUser", &TStationSettings::edUser},
    {"edPsw", &TStationSettings::edPsw},
    {"edAvsNamn", &TStationSettings::edAvsNamn},
    {"edDefRSTS", &TStationSettings::edDefRSTS},
    {"edDefRSTR", &TStationSettings::edDefRSTR},
};

struct CheckControl {
    const char* Name;
    bool TStationSettings::*Field;
};

constexpr CheckControl Checks[] = {
    {"chbQSOB4", &TStationSettings::chbQSOB4},
    {"CheckBox4", &TStationSettings::CheckBox4},
    {"CheckBox3", &TStationSettings::CheckBox3},
    {"CheckBox2", &TStationSettings::CheckBox2},
    {"CCCB", &TStationSettings::CCCB},
    {"CheckBox1", &TStationSettings::CheckBox1},
    {"ShortSerialCheckBox", &TStationSettings::ShortSerialCheckBox},
    {"NioCheckBox", &TStationSettings::NioCheckBox},
    {"CheckBox6", &TStationSettings::CheckBox6},
    {"cbxEpost", &TStationSettings::cbxEpost},
    {"cbRR", &TStationSettings::cbRR},
    {"cbSR", &TStationSettings::cbSR},
    {"cbSMsg", &TStationSettings::cbSMsg},
};

struct ValueControl {
    const char* Name;
    int TStationSettings::*Field;
};

constexpr ValueControl Values[] = {
    {"CategoryCombo", &TStationSettings::CategoryCombo},
    {"TxCombo", &TStationSettings::TxCombo},
    {"ModeCombo", &TStationSettings::ModeCombo},
    {"BandCombo", &TStationSettings::BandCombo},
    {"PowerCombo", &TStationSettings::PowerCombo},
    {"StationCombo", &TStationSettings::StationCombo},
    {"OverlayCombo", &TStationSettings::OverlayCombo},
    {"ComboBox1", &TStationSettings::ComboBox1},
    {"SpinEdit3", &TStationSettings::SpinEdit3},
    {"SpinEdit4", &TStationSettings::SpinEdit4},
    {"SpinEdit2", &TStationSettings::SpinEdit2},
    {"grpBoxRensaStyle", &TStationSettings::grpBoxRensaStyle},
    {"NollRG", &TStationSettings::NollRG},
    {"TrackBar2", &TStationSettings::TrackBar2},
    {"SpinEdit1", &TStationSettings::SpinEdit1},
    {"SpinEdCWSteg", &TStationSettings::SpinEdCWSteg},
};

std::string MemName(std::size_t i) {
    return "Mem" + std::to_string(i + 1);
}

} // namespace

void ShowSettings(const TStationSettings& st, PropertyView& view) {
    for (const TextControl& c : Texts)
        view.setText(c.Name, st.*c.Field);
    for (const CheckControl& c : Checks)
        view.setChecked(c.Name, st.*c.Field);
    for (const ValueControl& c : Values)
        view.setValue(c.Name, st.*c.Field);
    for (std::size_t i = 0; i < st.Mem.size(); ++i)
        view.setText(MemName(i), st.Mem[i]);
    view.setDecimal("edAutoCQDelay", st.edAutoCQDelay);
    for (std::size_t b = 0; b < st.edIf.size(); ++b) {
        view.setChecked(IfNoneControls[b], st.cbIfNone[b]);
        view.setText(IfBoxControls[b], st.edIf[b]);
        view.setChecked(IfSignControls[b], st.sgnIf[b]);
    }
    for (std::size_t r = 0; r < st.edRigHost.size(); ++r) {
        const std::string n = std::to_string(r + 1);
        view.setText("edRigHost" + n, st.edRigHost[r]);
        view.setValue("edRigPort" + n, st.edRigPort[r]);
        view.setChecked("cbRigStart" + n, st.cbRigStart[r]);
        view.setValue("edRigModel" + n, st.edRigModel[r]);
        view.setText("edRigDevice" + n, st.edRigDevice[r]);
        view.setValue("edRigSpeed" + n, st.edRigSpeed[r]);
    }
    view.setValue("edRigPoll", st.edRigPoll);
}

void TakeSettings(const PropertyView& view, TStationSettings& st) {
    for (const TextControl& c : Texts)
        st.*c.Field = view.text(c.Name);
    for (const CheckControl& c : Checks)
        st.*c.Field = view.checked(c.Name);
    for (const ValueControl& c : Values)
        st.*c.Field = view.value(c.Name);
    for (std::size_t i = 0; i < st.Mem.size(); ++i)
        st.Mem[i] = view.text(MemName(i));
    st.edAutoCQDelay = view.decimal("edAutoCQDelay");
    for (std::size_t b = 0; b < st.edIf.size(); ++b) {
        st.cbIfNone[b] = view.checked(IfNoneControls[b]);
        st.edIf[b] = view.text(IfBoxControls[b]);
        st.sgnIf[b] = view.checked(IfSignControls[b]);
    }
    for (std::size_t r = 0; r < st.edRigHost.size(); ++r) {
        const std::string n = std::to_string(r + 1);
        st.edRigHost[r] = view.text("edRigHost" + n);
        st.edRigPort[r] = view.value("edRigPort" + n);
        st.cbRigStart[r] = view.checked("cbRigStart" + n);
        st.edRigModel[r] = view.value("edRigModel" + n);
        st.edRigDevice[r] = view.text("edRigDevice" + n);
        st.edRigSpeed[r] = view.value("edRigSpeed" + n);
    }
    st.edRigPoll = view.value("edRigPoll");
}

} // namespace tarvo
