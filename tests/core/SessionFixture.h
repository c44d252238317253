#pragma once

#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {

// A main window's logic over a recording view, created as at program start.
class SessionFixture : public ::testing::Test, protected TestSession {
protected:
    SessionFixture() {
        session.Station.edOwnCall = "SM5XYZ";
        session.Station.edLocator = " JO89WK ";
        session.Station.edLaen = "AB";
        clock.now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 12} +
                    std::chrono::hours{14} + std::chrono::minutes{5} + std::chrono::seconds{9};
        life.FormCreate(std::filesystem::temp_directory_path() / "tarvo-fixture-none");
    }

    const TLogg& L() const { return session.Logg; }
    bool Visible(Field f) const { return !view.fields.count(f) || view.fields.at(f).visible; }
    bool MenuEnabled(MenuItem m) const { return !view.menus.count(m) || view.menus.at(m).enabled; }
    bool Checked(MenuItem m) const { return view.menuChecked(m); }
    bool PanelShown(Panel p) const { return view.panelVisible(p); }
    bool TabShown(Tab t) const { return !view.tabVisible.count(t) || view.tabVisible.at(t); }
};

} // namespace tarvo::test
