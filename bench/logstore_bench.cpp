// Cost of reading and saving a full contest log. Every QSO saves the whole log, so the
// save time is what the operator waits for after each Enter; the bare durable write of
// as many bytes shows how much of it is the disk and how much the format.
#include "BenchLog.h"
#include "support/ScriptedDialogs.h"

#include "logstore/LogFile.h"
#include "logstore/LogKeeper.h"
#include "logstore/LogStore.h"
#include "platform/DurableFile.h"
#include "session/TSession.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

class NoEvents final : public LogEvents {
public:
    void RecalculateLog() override {}
    void ScoreLastQso() override {}
    void RefreshMultiplierWindow() override {}
    void RebuildWorkedStations() override {}
    void StationWorked(std::string_view, std::string_view, std::string_view) override {}
    void ClearRateChart() override {}
    void ShowNextSerial() override {}
};

using bench::Sequence;

// A busy two-day test: calls of the Nordic and nearby prefixes, six-character locators,
// distances and bearings, serial numbers and a received message with Swedish letters.
void FillLog(TMemTable& log, int rows = LogRows) {
    static constexpr std::array<const char*, 12> Prefixes{"SM", "SA", "SE", "SK", "OH", "LA",
                                                          "OZ", "ES", "YL", "LY", "DL", "LB"};
    static constexpr std::array<const char*, 6> Messages{"Malmö", "Umeå",  "Växjö",
                                                         "Gävle", "Luleå", "Åre"};
    static constexpr std::array<const char*, 5> Bands{"80", "40", "20", "2", "07"};
    static constexpr std::array<const char*, 5> Frequencies{"3556000", "7012500", "14030000",
                                                            "144290000", "432200000"};
    Sequence seq;
    for (int i = 0; i < rows; ++i) {
        std::string call = Prefixes[seq.Next(static_cast<std::uint32_t>(Prefixes.size()))];
        call += static_cast<char>('0' + seq.Next(10));
        for (std::uint32_t n = 1 + seq.Next(3); n > 0; --n)
            call += seq.Letter('A', 26);
        const std::string grid = {seq.Letter('J', 4),  seq.Letter('N', 4),  seq.Letter('0', 10),
                                  seq.Letter('0', 10), seq.Letter('A', 24), seq.Letter('A', 24)};
        const int minute = i * 2880 / rows; // spread over two days
        char utc[5];
        std::snprintf(utc, sizeof utc, "%02d%02d", minute / 60 % 24, minute % 60);
        const std::uint32_t band = seq.Next(static_cast<std::uint32_t>(Bands.size()));

        log.Append();
        log.SetValue("Date", TDateTime{46015.0 + minute / 1440});
        log.SetText("UTC", utc);
        log.SetText("Call", call);
        log.SetText("RstSe", "599");
        log.SetText("NumSe", std::to_string(i + 1));
        log.SetText("RstRe", "579");
        log.SetText("Band", Bands[band]);
        log.SetText("NumRe", std::to_string(1 + seq.Next(900)));
        log.SetText("MsgRe", Messages[seq.Next(static_cast<std::uint32_t>(Messages.size()))]);
        log.SetValue("Po", static_cast<std::int32_t>(1 + seq.Next(500)));
        log.SetValue("Mul", static_cast<std::int32_t>(seq.Next(2)));
        log.SetText("Grid", grid);
        log.SetText("Mode", "CW");
        log.SetText("Frq", Frequencies[band]);
        log.SetValue("QRB", seq.Next(2000000) / 1000.0);
        log.SetValue("QTF", static_cast<std::int32_t>(seq.Next(360)));
        log.SetValue("TxNr", std::int32_t{1});
        log.SetText("Prop", "TR");
        log.Post();
    }
}

// A folder of its own on the disk the build lives on, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        std::string name = std::string(TARVO_BENCH_DIR) + "/logstore_bench.XXXXXX";
        if (mkdtemp(name.data()) == nullptr)
            std::abort();
        path_ = name;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void BM_ReadLog(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.Path() / "test.bin";
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg);
    if (const std::string error = WriteLogFile(dm.Logg, file); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One table read again and again: each read replaces the log it holds, as opening a
    // log over the open one does.
    TMemTable log;
    for (auto _ : state) {
        if (const std::string error = ReadLogFile(log, file); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (log.RowCount() != LogRows)
        state.SkipWithError("the log read back has the wrong number of rows");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteLogBytes(benchmark::State& state) {
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = LogFileBytes(dm.Logg);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_WriteLogBytes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveLogFile(benchmark::State& state) {
    BenchFolder folder;
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg);
    TSession session;
    session.Logg.LogFileName = (folder.Path() / "test.bin").string();
    test::ScriptedDialogs dialogs;
    NoEvents events;
    // Built after the log is filled: its row hooks would save the log after every post.
    TLogStore store(dm, session.Logg, session.ContestKind, dialogs, events);
    for (auto _ : state) {
        if (!store.SaveLogFile()) {
            state.SkipWithError(dialogs.asked.empty() ? "nothing saved"
                                                      : dialogs.asked.back().text.c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(session.Logg.LogFileName)));
}
BENCHMARK(BM_SaveLogFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BareFsyncRename(benchmark::State& state) {
    BenchFolder folder;
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg);
    const std::string bytes = LogFileBytes(dm.Logg);
    const fs::path file = folder.Path() / "test.bin";
    for (auto _ : state) {
        if (const std::string error = WriteFileDurably(file, bytes); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_BareFsyncRename)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

namespace {

// Each iteration appends the next QSO to the log untimed, then times what `commit` does
// with its row; commit returns what failed, or nothing.
template <typename Commit>
void TimeCommits(benchmark::State& state, TMemTable& log, Commit commit) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        log.Append();
        log.SetText("Call", "SM" + std::to_string(n++ % 10) + "ABC");
        log.SetText("Band", "80");
        log.Post();
        const TRow& row = *log.RowAt(log.RecNo());
        state.ResumeTiming();
        if (const std::string error = commit(row); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

// A QSO committed to the log's journal, what the operator waits for after each Enter, at
// every size of the log; the log file follows on a thread of its own, and its rewrites
// fall among the commits as they do in a contest.
void BM_CommitQso(benchmark::State& state) {
    BenchFolder folder;
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg, static_cast<int>(state.range(0)));
    const fs::path file = folder.Path() / "test.bin";
    TLogKeeper keeper;
    if (const std::string error = keeper.SaveWhole(dm.Logg, file); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    TimeCommits(state, dm.Logg,
                [&](const TRow& row) { return keeper.CommitRow(dm.Logg, row, file); });
}
BENCHMARK(BM_CommitQso)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(5.0);

// For comparison: the same QSO inserted into an SQLite table of the log's fields holding
// as many rows, in WAL mode with a synced commit, each insert a transaction of its own.
struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

std::string SqliteError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + sqlite3_errmsg(db);
}

// A statement that returns no rows, run to its end.
std::string SqliteExec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return SqliteError(db, sql);
    return {};
}

const char* SqliteType(TFieldType type) {
    if (IsIntegerType(type))
        return "INTEGER";
    if (type == TFieldType::Float)
        return "REAL";
    return "TEXT"; // text fields, and the date as "yyyy-mm-dd"
}

// One row of the log into the prepared insert, which is reset for the next.
std::string SqliteInsert(sqlite3* db, sqlite3_stmt* insert, const std::vector<TFieldDef>& defs,
                         const TRow& row) {
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const TValue& v = row.Values[i];
        const int col = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (IsNull(v))
            rc = sqlite3_bind_null(insert, col);
        else if (const auto* n = std::get_if<std::int32_t>(&v))
            rc = sqlite3_bind_int(insert, col, *n);
        else if (const auto* d = std::get_if<double>(&v))
            rc = sqlite3_bind_double(insert, col, *d);
        else if (const auto* b = std::get_if<bool>(&v))
            rc = sqlite3_bind_int(insert, col, *b ? 1 : 0);
        else
            rc = sqlite3_bind_text(insert, col, ValueText(v, defs[i].Type).c_str(), -1,
                                   SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            return SqliteError(db, "bind");
    }
    const int step = sqlite3_step(insert);
    const int reset = sqlite3_reset(insert);
    if (step != SQLITE_DONE || reset != SQLITE_OK)
        return SqliteError(db, "insert");
    return {};
}

void BM_SqliteInsertQso(benchmark::State& state) {
    BenchFolder folder;
    TDM1 dm;
    dm.CreateLogTable();
    const int rows = static_cast<int>(state.range(0));
    FillLog(dm.Logg, rows);
    const std::vector<TFieldDef>& defs = dm.Logg.FieldDefs();

    sqlite3* raw = nullptr;
    const int opened = sqlite3_open((folder.Path() / "test.sqlite").string().c_str(), &raw);
    SqliteDb db(raw);
    if (opened != SQLITE_OK) {
        state.SkipWithError(raw ? sqlite3_errmsg(raw) : "sqlite3_open failed");
        return;
    }
    std::string create = "CREATE TABLE Logg(";
    std::string insertSql = "INSERT INTO Logg VALUES(";
    for (std::size_t i = 0; i < defs.size(); ++i) {
        create += (i ? ", \"" : "\"") + defs[i].Name + "\" " + SqliteType(defs[i].Type);
        insertSql += i ? ", ?" : "?";
    }
    create += ")";
    insertSql += ")";

    // The mode comes back as a row: "wal" when the file took it.
    sqlite3_stmt* rawStmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA journal_mode=WAL", -1, &rawStmt, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError(SqliteError(db.get(), "journal_mode").c_str());
        return;
    }
    SqliteStmt mode(rawStmt);
    const bool stepped = sqlite3_step(mode.get()) == SQLITE_ROW;
    const unsigned char* modeName = stepped ? sqlite3_column_text(mode.get(), 0) : nullptr;
    if (modeName == nullptr || std::string_view(reinterpret_cast<const char*>(modeName)) != "wal") {
        state.SkipWithError("the database did not go into WAL mode");
        return;
    }
    mode.reset();
    for (const char* sql : {"PRAGMA synchronous=FULL", create.c_str()}) {
        if (const std::string error = SqliteExec(db.get(), sql); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (sqlite3_prepare_v2(db.get(), insertSql.c_str(), -1, &rawStmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(SqliteError(db.get(), "prepare").c_str());
        return;
    }
    SqliteStmt insert(rawStmt);

    // The log's rows in one transaction, as an import would put them there.
    if (const std::string error = SqliteExec(db.get(), "BEGIN"); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const TRow* row : dm.Logg.Rows()) {
        if (const std::string error = SqliteInsert(db.get(), insert.get(), defs, *row);
            !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (const std::string error = SqliteExec(db.get(), "COMMIT"); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }

    TimeCommits(state, dm.Logg,
                [&](const TRow& row) { return SqliteInsert(db.get(), insert.get(), defs, row); });
    if (state.error_occurred())
        return;

    // Every insert is in the table.
    if (sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM Logg", -1, &rawStmt, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError(SqliteError(db.get(), "count").c_str());
        return;
    }
    SqliteStmt count(rawStmt);
    if (sqlite3_step(count.get()) != SQLITE_ROW ||
        sqlite3_column_int64(count.get(), 0) !=
            rows + static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the table does not hold every row inserted");
}
BENCHMARK(BM_SqliteInsertQso)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(5.0);

} // namespace
