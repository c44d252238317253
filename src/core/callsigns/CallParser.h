#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvo {

// Longitude or latitude of an entry that has no position.
inline constexpr std::int32_t NoPosition = 2147483647;

// One entry's data of the prefix list, and the shape of one parse result.
struct TPrefixData {
    std::int32_t Lon = NoPosition; // degrees × 180, east positive
    std::int32_t Lat = NoPosition; // degrees × 180, north positive
    std::string Name;
    std::string Prefix;
    std::string Col5;
    std::string Col6;
    std::string Continent;
    std::string Col8;
    std::string Dxcc;
    std::string Col10;
    std::string SubNames; // kind-2 sub-entries matched, outermost first
    std::string SubName;  // the kind-3 or kind-9 sub-entry matched
    std::vector<std::string> Notes;
};

struct TPrefixEntry : TPrefixData {
    std::int32_t Index = 0;
    int Kind = 0;
    int Level = 0;
    std::string Masks; // comma-separated
    int Parent = -1;
    std::vector<int> Children;
};

// What a call's country is, as a lookup finds it, without the names it builds: views of
// the loaded list, valid until another list is loaded. No Dxcc: the unknown country.
struct TCallCountry {
    std::string_view Dxcc;
    std::string_view Continent;
    std::int32_t Lon = NoPosition; // degrees × 180
    std::int32_t Lat = NoPosition;
};

// The country of the callsign being logged.
struct TDxc {
    std::string DxPrefix;
    std::string DxCol5;
    std::string DxCol6;
    std::string DxContinent;
    std::string DxCol8;
    std::string DxName;
    std::string DxSubNames;
    std::string DxSubName;
    double DxLat = 0;
    double DxLon = 0;
    std::string DxccNr; // "999": unknown country
};

// The hierarchical prefix list ("prefix.lst") and the parser that maps a callsign to its
// entries. Besides the prefix masks, a mask "=CALL" is a whole-call mask: it accepts that
// call as written (trimmed, upper-cased) and nothing else, whether or not it normalises.
class TCallParser {
public:
    // Loads the list; a relative name is taken in the program folder. A file that cannot
    // be read leaves whatever was loaded: every lookup then finds the unknown country.
    void SetPrefixFile(const std::filesystem::path& file,
                       const std::filesystem::path& programFolder);
    void LoadList(std::string_view text);
    std::size_t EntryCount() const { return entries_.size(); }

    const std::vector<TPrefixData>& ParseCall(std::string_view call);
    const std::string& Key() const { return key_; }
    void LookupCountry(TDxc& dxc, std::string_view call);
    // The country LookupCountry finds, for the many lookups of an import.
    TCallCountry CountryOf(std::string_view call);
    static void ClearCountry(TDxc& dxc);

    static std::optional<std::string> NormalizeCall(std::string_view call);
    // Takes the first element off the mask and returns the characters it stands for.
    static std::string ExpandClass(std::string_view& mask);
    // 0 no match, 1 the key is shorter than the mask, 2 the mask matched the key's start.
    static int MaskMatch(std::string_view key, std::string_view mask);
    static int SuffixKind(std::string_view key, std::string_view mask);

private:
    // The entries that accept the call, in matches_, those that start no result marked
    // used; or the country entry an "ADIFnnn" key names.
    const TPrefixEntry* FindMatches(std::string_view call);
    bool AcceptedAtTop(std::string_view mask) const;
    bool AcceptedBelow(const TPrefixEntry& e) const;
    void Descend(int entry, int parentMatch);
    void Accept(int entry);

    struct Match {
        int Entry;
        int Parent;
        bool Used = false;
        std::vector<std::string> Notes;
    };

    // An index cell holds the masks that can begin with its two characters, so that a
    // candidate entry's other masks are not tried.
    struct CellMask {
        int Entry;
        std::string Mask;
    };

    std::vector<TPrefixEntry> entries_;
    std::array<std::vector<CellMask>, 36 * 36> index_;             // in file order
    std::unordered_map<std::string, std::vector<int>> wholeCalls_; // call -> entries
    // One bit for each hash of a whole call. Nearly every call is none, and is told so by
    // its bit, without a look into that large table (an import looks up thousands).
    std::vector<std::uint64_t> wholeCallBits_;
    bool MayBeWholeCall(std::string_view call) const;
    std::string key_;
    std::vector<Match> matches_;
    std::vector<TPrefixData> results_;
};

} // namespace tarvo
