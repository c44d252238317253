#pragma once

#include "support/RecordingLogEvents.h"
#include "support/ScriptedDialogs.h"

#include "logstore/LogGrid.h"
#include "logstore/LogStore.h"
#include "session/TSession.h"

#include <filesystem>

namespace tarvo::test {

// The log grid's column that shows a field.
inline int GridColumn(std::string_view field) {
    for (std::size_t i = 0; i < LogGridColumns.size(); ++i)
        if (LogGridColumns[i].Field == field)
            return static_cast<int>(i);
    return -1;
}

// A created log with its store, saved under a folder of its own.
struct LogStoreFixture {
    explicit LogStoreFixture(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        session.Logg.LogFileName = (folder / "SM5XYZ-MT-CW.bin").string();
        session.Logg.LogOpen = true;
        dm.CreateLogTable();
    }

    // Logs one QSO as the entry line would: every field given, valid for its band.
    void AddQso(const std::string& call, const std::string& band = "80",
                const std::string& utc = "1830", const std::string& msgRe = "JO89WK") {
        dm.Logg.Append();
        const std::pair<const char*, std::string> fields[] = {
            {"Date", "2026-12-24"}, {"UTC", utc},
            {"Call", call},         {"RstSe", "599"},
            {"MsgSe", "JO99BM"},    {"NumSe", "001"},
            {"RstRe", "599"},       {"Band", band},
            {"MsgRe", msgRe},       {"Grid", msgRe.substr(0, 4)},
            {"Mode", "CW"},         {"Frq", band == "40" ? "7010000" : "3510000"},
            {"Prop", "TR"}};
        for (const auto& [name, value] : fields)
            dm.Logg.SetText(name, value);
        dm.Logg.Post();
    }

    TDM1 dm;
    TSession session;
    ScriptedDialogs dialogs;
    RecordingLogEvents events;
    TLogStore store{dm, session.Logg, session.ContestKind, dialogs, events};
};

} // namespace tarvo::test
