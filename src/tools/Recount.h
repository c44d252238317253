#pragma once

// What the command-line tool shares between its commands: the program folder, and a log
// with the scoring that recounts it without a screen.
#include "logstore/TDM1.h"
#include "platform/Dialogs.h"
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"
#include "scoring/NacScoring.h"
#include "scoring/NrauScoring.h"
#include "scoring/NullScoringViews.h"
#include "scoring/SacScoring.h"
#include "session/TSession.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tarvo::cli {

// The program folder, prepared as the program prepares it at start.
std::filesystem::path PreparedAppFolder(const char* self);

// The scoring's panels and windows for a recount without a screen: the score panels keep
// the texts they are given, everything else shows nothing.
struct QuietViews : NullScoringViews, UnattendedDialogs {
    std::map<ScoreLabel, std::string> Score;
    std::map<NacLabel, std::string> Nac;
    std::map<SacLabel, std::string> Sac;

    void setScoreText(ScoreLabel label, std::string_view text) override { Score[label] = text; }
    std::string scoreText(ScoreLabel label) const override {
        const auto at = Score.find(label);
        return at != Score.end() ? at->second : "0";
    }
    void setNacText(NacLabel label, std::string_view text) override { Nac[label] = text; }
    void setSacText(SacLabel label, std::string_view text) override { Sac[label] = text; }
};

// A log with the session and the scoring that recount it.
struct Recount {
    Recount() { dm.CreateLogTable(); }

    void SelectContest(ContestKindCode kind) {
        s.ContestKind = kind;
        s.Logg.IsMT = kind == ckMT;
        s.Logg.IsNac = kind == ckNAC;
        s.Logg.IsJultest = kind == ckJultest;
    }

    TDM1 dm;
    TSession s;
    QuietViews v;
    TMtScoring mt{dm, {s.Logg, s.ContestKind, s.Station, s.Score}, v};
    TNacScoring nac{
        dm, {s.Logg, s.ContestKind, s.Station, s.NacPts, s.Locator, s.CallParser, s.Dxc}, mt, v, v,
        v};
    TSacScoring sac{dm,
                    {s.Logg, s.ContestKind, s.Station, s.Sac, s.Locator, s.CallParser, s.Dxc},
                    TSacViews{v, v, v, v, v, v}};
    TNrauScoring nrau{dm, {s.Logg, s.ContestKind, s.Score}, mt, v, v, v};
    TJultestScoring jt{dm, s.Logg, s.ContestKind};
};

// The own locator is the message the log sent, when it is a locator.
std::string OwnLocator(const TMemTable& log);
// The log's field the recalculations need and the file lacks; empty when none.
std::string MissingField(const TMemTable& log);
// The recognised contest's own recalculation of every row and its counters.
void RecountContest(Recount& r, const char* self);

} // namespace tarvo::cli
