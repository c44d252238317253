/*
 * Expands the % macros of CW messages into text for the keyer. Parse_Msg splits the text into
 * tokens that start at "%" and run to the next space, and ParseMacro maps each token's letter to a
 * value. The values come from the entry line, from the last row of tblShadow, from the station
 * settings or from the register's current record. Serials and RST may be cut into letters.
 */
#include "cw/CwMessages.h"

#include "text/Text.h"

namespace tarvo {

namespace {

std::string Replace(std::string_view text, char digit, std::string_view cut) {
    std::string out;
    for (char c : text) {
        if (c == digit)
            out += cut;
        else
            out += c;
    }
    return out;
}

} // namespace

// ConvSerial("105", true) gives "1T 5"; ConvRST("599", true) gives "5NN".
std::string ConvSerial(std::string_view text, bool shortZero) {
    return shortZero ? Replace(text, '0', "T ") : std::string(text);
}

std::string ConvRST(std::string_view text, bool shortNine) {
    return shortNine ? Replace(text, '9', "N") : std::string(text);
}

TCwMessages::TCwMessages(const TStationSettings& station, const TMasterData& master, TDM1& dm,
                         const EntryLineView& entry)
    : station_(station), master_(master), dm_(dm), entry_(entry) {}

// The pieces are joined as the keyer has always sent them: the literal part before a
// macro gets a space even when it ends with one, so a double space keys two word spaces.
std::string TCwMessages::Parse_Msg(std::string_view text) const {
    if (Trim(text).empty())
        return {};
    if (!Contains(text, "%"))
        return std::string(text);
    // With call AB1, "TU %C" gives "TU " plus the added space, then AB1: "TU  AB1". "%C TU" gives
    // " AB1 TU", because a macro at the start still gets its space.
    std::string result;
    std::string_view rest = text;
    while (Contains(rest, "%")) {
        const std::size_t percent = rest.find('%');
        result.append(rest.substr(0, percent)).append(" ");
        rest.remove_prefix(percent);
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) {
            result += ParseMacro(rest);
            break;
        }
        result += ParseMacro(rest.substr(0, space));
        rest.remove_prefix(space + 1);
        if (!Contains(rest, "%")) {
            result.append(" ").append(rest);
            break;
        }
    }
    return result;
}

std::string TCwMessages::ParseMacro(std::string_view token) const {
    // A lone "%" expands to nothing. The letter matches in either case, and "%<" and "%>" give the
    // bare brackets.
    if (token.size() < 2)
        return {};
    const TStationSettings& st = station_;
    switch (AsciiUpper(token.substr(1, 1))[0]) {
    case '<':
        return "<";
    case '>':
        return ">";
    case 'C':
        return FromEntry(Field::edCall, "Call");
    case 'F':
        return MasterName();
    case 'L':
        return st.edLocator;
    case 'M':
        return FromEntry(Field::edMsgSe, "MsgSe");
    case 'N':
        return ConvSerial(FromEntry(Field::edNumSe, "NumSe"), st.ShortSerialCheckBox);
    case 'O':
        return st.edOwnCall;
    case 'R':
        return ConvRST(FromEntry(Field::edRSTSe, "RstSe"), st.NioCheckBox);
    default:
        return {};
    }
}

std::string TCwMessages::FromEntry(Field entryField, std::string_view logField) const {
    // The call field decides for every macro: with a call typed, "%N" gives the typed serial even
    // when that field is empty.
    if (!Trim(entry_.text(Field::edCall)).empty())
        return entry_.text(entryField);
    return LastLogged(logField);
}

// Read by row through tblShadow: moving the log's own cursor would move the log grid.
std::string TCwMessages::LastLogged(std::string_view field) const {
    const TMemView& rows = dm_.tblShadow;
    // The index found in tblShadow also indexes Logg's field definitions, so both must list their
    // fields in the same order.
    const TRow* last = rows.RowAt(rows.RecordCount() - 1);
    const int f = rows.FieldIndex(field);
    if (last == nullptr || f < 0)
        return {};
    const auto index = static_cast<std::size_t>(f);
    return Trim(ValueText(last->Values[index], dm_.Logg.FieldDefs()[index].Type));
}

std::string TCwMessages::MasterName() const {
    const TMemTable& master = master_.tblMTMaster;
    // "%F" sends nothing when the register is inactive, has no current row, or its current record
    // is for a call other than the typed one.
    if (!master.Active() || master.RowAt(master.RecNo()) == nullptr)
        return {};
    if (Trim(master.Text("Call")) != Trim(entry_.text(Field::edCall)))
        return {};
    return Trim(master.Text("Name"));
}

} // namespace tarvo
