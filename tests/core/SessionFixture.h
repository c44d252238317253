#pragma once

#include "support/TestFolder.h"
#include "support/TestSession.h"

#include "callsigns/MasterCallDB.h"
#include "platform/DurableFile.h"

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
        // A program folder of the test's own, with an (empty) list of known calls.
        const auto app = TestFolder("app");
        std::filesystem::remove_all(app);
        std::filesystem::create_directories(app);
        WriteFileDurably(app / "master.dta", MakeMasterFile(""));
        life.FormCreate(app);
    }

    const TLogg& L() const { return session.Logg; }
    bool Visible(Field f) const { return !view.fields.count(f) || view.fields.at(f).visible; }
    bool MenuEnabled(MenuItem m) const { return !view.menus.count(m) || view.menus.at(m).enabled; }
    bool Checked(MenuItem m) const { return view.menuChecked(m); }
    bool PanelShown(Panel p) const { return view.panelVisible(p); }
    bool TabShown(Tab t) const { return !view.tabVisible.count(t) || view.tabVisible.at(t); }
};

} // namespace tarvo::test
